/*
 * Checks a JSON object of setting values, then rebuilds the default settings file line by line:
 * each known key's line that has a requested value is rewritten with it, and every other line
 * (comments, other keys) is copied unchanged.
 */
#include "settings_file_text.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "tools/settings/default_settings_file.h"
#include "tools/settings/setting_names.h"

namespace thornbrake::web {

std::string SettingsFileText(const nlohmann::json& values) {
    if (!values.is_object()) throw std::invalid_argument("settings values must be an object");
    for (const auto& [key, value] : values.items()) {
        if (settings_tools::FindSetting(key) == nullptr) {
            throw std::invalid_argument("unknown setting " + key);
        }
        // Every value must be an integer that fits 32 bits, so the later get<std::int64_t>() can
        // read it.
        if (!value.is_number_integer() || value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
            value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
            throw std::invalid_argument(key + " must be a whole number between -2147483648 and 2147483647");
        }
    }
    // The default file has exactly one "Key=default" line per key.
    std::string out;
    const std::string defaults = settings_tools::DefaultSettingsFile();
    std::string_view rest = defaults;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        // The line keeps its own '\n', so copied lines keep their endings; a final line without
        // one is copied as is.
        const std::string_view line = rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1);
        rest.remove_prefix(line.size());
        const std::size_t equals = line.find('=');
        // Lines starting with ';' are comments and stay untouched even if they contain '='.
        if (line.front() != ';' && equals != std::string_view::npos) {
            const std::string key(line.substr(0, equals));
            if (const SettingSpec* k = settings_tools::FindSetting(key); k != nullptr && values.contains(k->key)) {
                // For example "Speed=5\n" with {"Speed": 12} becomes "Speed=12\n".
                out += key + "=" + std::to_string(values.at(std::string(k->key)).get<std::int64_t>()) + "\n";
                continue;
            }
        }
        out += line;
    }
    return out;
}

}  // namespace thornbrake::web
