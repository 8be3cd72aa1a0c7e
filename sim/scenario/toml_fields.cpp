/*
 * Implements checked access to one parsed TOML table of a scenario. The TableFields constructor
 * rejects unknown keys before any field is read. Each typed getter then looks up its key and
 * returns nullopt, nullptr or an empty list when the key is absent, or throws ScenarioError
 * through FailAt when the value has the wrong type or lies out of range. Errors point at the
 * value's own source position, or at the table when there is no value to point at. The table and
 * file name are held by reference, so both must outlive the TableFields.
 */
#include "sim/scenario/toml_fields.h"

#include <charconv>
#include <cmath>

#include "sim/text/nearest_name.h"
#include "sim/text/number_text.h"
#include "sim/text/escape.h"

namespace thornbrake::scenario {

using text::NearestName;
using text::Quoted;

namespace {

// A zero line or column is reported as 1, so every message names a position of at least 1:1.
int LineOf(const toml::source_region& where) {
    return where.begin.line == 0 ? 1 : static_cast<int>(where.begin.line);
}
int ColumnOf(const toml::source_region& where) {
    return where.begin.column == 0 ? 1 : static_cast<int>(where.begin.column);
}


// Built from both bound flags and the optional unit; for example, Range{0, 50, true, false, "m/s"}
// reads like "at least 0 and less than 50 m/s".
std::string RangeText(const Range& range) {
    std::string text = (range.minInclusive ? "at least " : "more than ") + FormatNumber(range.min) +
                       " and " + (range.maxInclusive ? "at most " : "less than ") +
                       FormatNumber(range.max);
    if (!range.unit.empty()) text += " " + std::string(range.unit);
    return text;
}

// NaN and infinities fail every range, even one whose bounds are themselves infinite.
bool InRange(double value, const Range& range) {
    if (!std::isfinite(value)) return false;
    const bool aboveMin = range.minInclusive ? value >= range.min : value > range.min;
    const bool belowMax = range.maxInclusive ? value <= range.max : value < range.max;
    return aboveMin && belowMax;
}

// value_exact accepts only TOML integers and floats, so "3" and "3.0" both give 3.0, while
// booleans and strings give nullopt instead of being converted.
std::optional<double> NumberOf(const toml::node& node) {
    if (const auto integer = node.value_exact<std::int64_t>()) return static_cast<double>(*integer);
    if (const auto real = node.value_exact<double>()) return *real;
    return std::nullopt;
}

}  // namespace

// Never returns; every checker below relies on this to stop at the first mistake.
void FailAt(const std::string& file, const toml::source_region& where, const std::string& message) {
    throw ScenarioError(file, LineOf(where), ColumnOf(where), message);
}

// Only a description that ends with the quoted phrase is changed, and only that tail is replaced,
// so toml++'s text before it stays intact.
std::string SyntaxErrorText(const toml::parse_error& error) {
    std::string text(error.description());
    constexpr std::string_view kTooWide = "is not representable in 64 bits";
    if (const std::size_t at = text.rfind(kTooWide); at != std::string::npos && at + kTooWide.size() == text.size()) {
        text.replace(at, kTooWide.size(),
                     "is out of range: a whole number in a scenario is from -9223372036854775808 to "
                     "9223372036854775807");
    }
    return text;
}

// node_type::none, and any type not listed, falls through to "nothing".
std::string_view TypeName(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::table: return "a table";
        case toml::node_type::array: return "an array";
        case toml::node_type::string: return "a string";
        case toml::node_type::integer: return "an integer";
        case toml::node_type::floating_point: return "a number with a fraction";
        case toml::node_type::boolean: return "a boolean";
        case toml::node_type::date: return "a date";
        case toml::node_type::time: return "a time";
        case toml::node_type::date_time: return "a date-time";
        case toml::node_type::none: break;
    }
    return "nothing";
}

std::string FormatNumber(double value) { return text::NumberText(value); }

// Each key is compared with every known name, so the table is fully checked here. The first
// unknown key throws at that key's position. If NearestName offers no close match, the message
// lists all known names in the order they were given.
TableFields::TableFields(const toml::table& table, std::string context, const std::string& file,
                         std::initializer_list<std::string_view> known)
    : table_(table), context_(std::move(context)), file_(file) {
    const std::vector<std::string_view> names(known);
    for (const auto& [key, node] : table_) {
        const std::string_view name = key.str();
        bool isKnown = false;
        for (const std::string_view candidate : names) isKnown = isKnown || candidate == name;
        if (isKnown) continue;
        std::string message = "unknown field " + Quoted(name) + " in " + context_;
        if (const auto nearest = NearestName(name, std::span<const std::string_view>(names))) {
            message += "; did you mean " + Quoted(*nearest) + "?";
        } else {
            message += "; known fields:";
            for (std::size_t i = 0; i < names.size(); ++i) {
                message += (i == 0 ? " " : ", ") + std::string(names[i]);
            }
        }
        FailAt(file_, key.source(), message);
    }
}

// Points at the value when the key is present; otherwise, as for a missing field, it points at the
// table itself.
void TableFields::Fail(std::string_view key, const std::string& message) const {
    const toml::node* node = table_.get(key);
    FailAt(file_, node != nullptr ? node->source() : table_.source(), message);
}

void TableFields::FailTable(const std::string& message) const {
    FailAt(file_, table_.source(), message);
}

// FailTable never returns, so the dereference is reached only for a present node.
const toml::node& TableFields::Require(std::string_view key) const {
    const toml::node* node = table_.get(key);
    if (node == nullptr) FailTable("missing field " + Quoted(key) + " in " + context_);
    return *node;
}

// An integer value is checked against the range after conversion to double. A non-number throws
// before the range check, so *value is never read when empty.
std::optional<double> TableFields::Number(std::string_view key, const Range& range) const {
    const toml::node* node = table_.get(key);
    if (node == nullptr) return std::nullopt;
    const auto value = NumberOf(*node);
    if (!value) Fail(key, Quoted(key) + " must be a number, not " + std::string(TypeName(*node)));
    if (!InRange(*value, range)) {
        Fail(key, Quoted(key) + " must be " + RangeText(range) + ", not " + FormatNumber(*value));
    }
    return value;
}

// Unlike Number, a value such as 3.0 is rejected here; only a TOML integer is accepted, and it is
// compared with the range as a double.
std::optional<std::int64_t> TableFields::Integer(std::string_view key, const Range& range) const {
    const toml::node* node = table_.get(key);
    if (node == nullptr) return std::nullopt;
    const auto value = node->value_exact<std::int64_t>();
    if (!value) {
        Fail(key, Quoted(key) + " must be a whole number, not " + std::string(TypeName(*node)));
    }
    if (!InRange(static_cast<double>(*value), range)) {
        Fail(key, Quoted(key) + " must be " + RangeText(range) + ", not " + std::to_string(*value));
    }
    return value;
}

std::optional<bool> TableFields::Boolean(std::string_view key) const {
    const toml::node* node = table_.get(key);
    if (node == nullptr) return std::nullopt;
    const auto value = node->value_exact<bool>();
    if (!value) {
        Fail(key, Quoted(key) + " must be true or false, not " + std::string(TypeName(*node)));
    }
    return value;
}

std::optional<std::string> TableFields::String(std::string_view key) const {
    const toml::node* node = table_.get(key);
    if (node == nullptr) return std::nullopt;
    const auto value = node->value_exact<std::string>();
    if (!value) Fail(key, Quoted(key) + " must be a string, not " + std::string(TypeName(*node)));
    return value;
}

// Elements may be integers or floats, and an absent z stays 0, so [10, 20] gives Point{10, 20, 0}.
// Errors about a single element point at that element rather than at the key.
std::optional<Point> TableFields::Position(std::string_view key) const {
    const toml::node* node = table_.get(key);
    if (node == nullptr) return std::nullopt;
    const toml::array* array = node->as_array();
    const std::string expected = Quoted(key) + " must be a position [x, y] or [x, y, z] in metres";
    // Fail never returns, so array is non-null from here on.
    if (array == nullptr) Fail(key, expected + ", not " + std::string(TypeName(*node)));
    if (array->size() < 2 || array->size() > 3) {
        Fail(key, expected + ", not an array of " + std::to_string(array->size()));
    }
    double xyz[3] = {0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < array->size(); ++i) {
        const toml::node& element = *array->get(i);
        const auto value = NumberOf(element);
        if (!value) {
            FailAt(file_, element.source(),
                   expected + "; element " + std::to_string(i + 1) + " is " +
                       std::string(TypeName(element)));
        }
        // Values up to 1000000 in magnitude are accepted, with that limit included; NaN and
        // infinities are refused.
        if (!std::isfinite(*value) || std::fabs(*value) > 1.0e6) {
            FailAt(file_, element.source(),
                   Quoted(key) + " coordinates must lie within 1000000 m of the origin, not " +
                       FormatNumber(*value));
        }
        xyz[i] = *value;
    }
    return Point{xyz[0], xyz[1], xyz[2]};
}

// An absent key gives nullptr rather than an error, so callers must check the result. An inline
// table is accepted as well as a [key] header.
const toml::table* TableFields::Table(std::string_view key) const {
    const toml::node* node = table_.get(key);
    if (node == nullptr) return nullptr;
    const toml::table* table = node->as_table();
    if (table == nullptr) {
        Fail(key, Quoted(key) + " must be a table ([" + std::string(key) + "]), not " +
                      std::string(TypeName(*node)));
    }
    return table;
}

// Elements are checked in order, and the first one that is not a table throws at its own position.
// An empty array gives the same empty list as an absent key. The pointers refer into the parsed
// document, which must outlive them.
std::vector<const toml::table*> TableFields::TableArray(std::string_view key) const {
    std::vector<const toml::table*> tables;
    const toml::node* node = table_.get(key);
    if (node == nullptr) return tables;
    const toml::array* array = node->as_array();
    const std::string expected =
        Quoted(key) + " must be a list of tables ([[" + std::string(key) + "]])";
    if (array == nullptr) Fail(key, expected + ", not " + std::string(TypeName(*node)));
    for (const toml::node& element : *array) {
        const toml::table* table = element.as_table();
        if (table == nullptr) {
            FailAt(file_, element.source(),
                   expected + "; this element is " + std::string(TypeName(element)));
        }
        tables.push_back(table);
    }
    return tables;
}

}  // namespace thornbrake::scenario
