/*
 * Writes a nlohmann::json value as text, recursing through objects and arrays with two spaces of
 * indent per depth and each member on its own line. Floating-point numbers and strings go through
 * the project's own writers. Every other leaf goes to the library's compact dump.
 */
#include "report/json_text.h"

#include <cmath>

#include "sim/text/escape.h"
#include "sim/text/number_text.h"

namespace thornbrake::report {
namespace {

using nlohmann::json;

void Indent(std::string& out, int depth) { out.append(static_cast<std::size_t>(depth) * 2, ' '); }

void AppendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";  // what the library writes; JSON has no such number
        return;
    }
    // Shortest round-trip digits, without an exponent where people do not
    // expect one (100000.0, not 1e+05).
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-5 && magnitude < 1e16);
    const std::size_t start = out.size();
    text::AppendNumber(out, value, plain ? text::Notation::Fixed : text::Notation::Shortest);
    // Keep a floating-point number one for readers: "41.0", not "41".
    if (std::string_view(out).substr(start).find_first_of(".e") == std::string_view::npos) out += ".0";
}

void Append(std::string& out, const json& value, int depth) {
    switch (value.type()) {
        case json::value_t::object: {
            // An empty container stays on one line, as dump(2) writes it.
            if (value.empty()) {
                out += "{}";
                return;
            }
            out += "{\n";
            bool first = true;
            // Members come in the order items() gives, which for the library's default object type
            // is key order.
            for (const auto& [key, member] : value.items()) {
                if (!first) out += ",\n";
                first = false;
                Indent(out, depth + 1);
                text::AppendEscaped(out, key, text::EscapeFor::JsonString);
                out += ": ";
                Append(out, member, depth + 1);
            }
            out += '\n';
            Indent(out, depth);
            out += '}';
            return;
        }
        case json::value_t::array: {
            if (value.empty()) {
                out += "[]";
                return;
            }
            out += "[\n";
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (i != 0) out += ",\n";
                Indent(out, depth + 1);
                Append(out, value[i], depth + 1);
            }
            out += '\n';
            Indent(out, depth);
            out += ']';
            return;
        }
        case json::value_t::number_float: AppendNumber(out, value.get<double>()); return;
        case json::value_t::string:
            text::AppendEscaped(out, value.get_ref<const std::string&>(), text::EscapeFor::JsonString);
            return;
        // Integers, booleans and null land here; the replace handler keeps dump from throwing on
        // text that is not UTF-8.
        default: out += value.dump(-1, ' ', false, json::error_handler_t::replace); return;
    }
}

}  // namespace

std::string JsonText(const json& value) {
    std::string out;
    Append(out, value, 0);
    // Only the top level gets the trailing newline; nested values end at their closing bracket.
    out += '\n';
    return out;
}

}  // namespace thornbrake::report
