// Reading the files a user names: bounded by their kind's limit (an endless
// device stops there, never read whole), and refused by name or kind alike
// in every front end.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/input_error.h"
#include "app/scenario_file.h"
#include "app/settings/settings_check.h"
#include "app/settings/settings_choice.h"
#include "app/text_file.h"

namespace thornbrake::app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Makes an empty folder under the test temp directory, named per test so tests do not share files,
// and removes anything a previous run left there first.
fs::path Scratch(const std::string& name) {
    const fs::path folder = fs::path(::testing::TempDir()) / ("input_files_" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Runs the read and returns the InputError message it throws. Any other exception propagates and
// fails the test. If nothing is thrown, it returns "(accepted)" so an expectation shows plainly
// that the file got through.
std::string RefusalOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const InputError& error) {
        return error.what();
    }
    return "(accepted)";
}

TEST(InputFiles, ReadingStopsAtTheLimitAndSaysWhichOne) {
    const fs::path folder = Scratch("limits");
    // The limit in bytes; the messages below show it as 1 MiB.
    const std::uint64_t most = scenario::kSettingsFileLimit.most;
    // Three sizes around the limit: exactly at it, one byte over, and three and a half times it.
    std::ofstream(folder / "exact.ini", std::ios::binary) << std::string(most, ';');
    std::ofstream(folder / "over.ini", std::ios::binary) << std::string(most + 1, ';');
    std::ofstream(folder / "big.ini", std::ios::binary) << std::string(3 * most + most / 2, ';');
    // A file of exactly the limit is accepted and returned whole.
    EXPECT_EQ(ReadSettingsFile((folder / "exact.ini").string()).size(), most);
    // One byte over is refused as "more than" the limit, not with an exact size.
    EXPECT_THAT(RefusalOf([&] { ReadSettingsFile((folder / "over.ini").string()); }),
                HasSubstr("over.ini is more than 1 MiB; a settings file is read up to 1 MiB"));
    // 3 * most + most / 2 is 3.5 times the limit, so the refusal gives the size as 3.5 MiB.
    EXPECT_THAT(RefusalOf([&] { ReadSettingsFile((folder / "big.ini").string()); }),
                HasSubstr("big.ini is 3.5 MiB; a settings file is read up to 1 MiB"));
    // An endless device: the read ends at the limit.
    EXPECT_EQ(RefusalOf([] { ReadSettingsFile("/dev/zero"); }),
              "/dev/zero goes on past 1 MiB; a settings file is read up to 1 MiB");
    // A scenario file has its own larger limit, and an endless device stops there too.
    EXPECT_EQ(RefusalOf([] { ReadScenarioFile("/dev/zero"); }),
              "/dev/zero goes on past 8 MiB; a scenario file is read up to 8 MiB");
}

// A scenario's own settings file is read as one given on the command line.
TEST(InputFiles, AScenariosSettingsFileHasTheSameLimit) {
    const fs::path folder = Scratch("scenario_settings");
    // The scenario names /dev/zero as its settings file. Reading the scenario itself succeeds; the
    // settings path is read only when settings are chosen.
    std::ofstream(folder / "zero.toml") << "duration = 5\nsettings = \"/dev/zero\"\n";
    const scenario::Scenario s = ReadScenarioFile((folder / "zero.toml").string());
    // With an empty second argument, the scenario's own settings path is read, and the refusal
    // matches the command-line one word for word.
    EXPECT_EQ(RefusalOf([&] { ChooseSettings(s, ""); }),
              "/dev/zero goes on past 1 MiB; a settings file is read up to 1 MiB");
}

TEST(InputFiles, ASettingsFileIsNeverAScenarioOrAFolder) {
    const fs::path folder = Scratch("kinds");
    // One file has scenario content under a .toml name, and one folder has a file-like name. Both
    // must be refused by what they are, not by their extension.
    std::ofstream(folder / "walk.toml") << "duration = 5\n";
    fs::create_directory(folder / "odd.toml");
    EXPECT_THAT(RefusalOf([&] { ReadSettingsFile((folder / "walk.toml").string()); }),
                HasSubstr("walk.toml: this is a scenario, not a settings file"));
    EXPECT_THAT(RefusalOf([&] { ReadSettingsFile((folder / "odd.toml").string()); }),
                HasSubstr("odd.toml: is a folder, not a settings file"));
}

// Two thousand unknown keys: the first warnings, then one that counts the rest.
TEST(InputFiles, ASettingsFilesWarningsAreCountedPastTheLimit) {
    std::string text = "[BUSH_EFFECT]\n";
    for (int i = 0; i < 2000; ++i) text += "Unknown" + std::to_string(i) + "=1\n";
    const report::SettingsAsRead settings = CheckSettings(text);
    const std::size_t most = scenario::kSettingsWarningLimit.most;
    // The warning limit's worth of listed warnings, plus one summary warning.
    ASSERT_EQ(settings.warnings.size(), most + 1);
    // Warning index most - 1 is key most - 1, which stands on line most + 1.
    EXPECT_EQ(settings.warnings[most - 1].line, static_cast<int>(most) + 1);
    // The summary sits on the line of the first key it does not list. With a limit of 100 it
    // counts 2000 - 100 = 1,900.
    EXPECT_EQ(settings.warnings.back().line, static_cast<int>(most) + 2);
    EXPECT_EQ(settings.warnings.back().message,
              "and 1,900 more warnings from this line on; a settings file's warnings are listed to the first 100");
}

}  // namespace
}  // namespace thornbrake::app
