// SPDX-License-Identifier: MIT
#include "common/JsonFields.h"

#include <limits>

namespace tharn {

using nlohmann::json;

// Parses text under two limits, then looks up typed fields in the objects of the tree. Text,
// WholeNumber, Flag, Object and List all go through OfKind, which goes through Find; both record a
// fault with Fail in the failure string that the readers share, and Find's first test then makes
// later lookups give nothing. The pointers handed out point into the caller's object, so they last
// no longer than it does.
Result<json> ParseJsonObject(std::string_view text, std::string_view what, int max_depth, std::size_t max_values) {
    bool too_deep = false;
    bool too_many = false;
    std::size_t values = 0;
    // Keys are not counted: with max_values 3, {"a":[1,2]} counts the object, the list and 1, and
    // the 2 is one too many.
    const json::parser_callback_t limit = [&](int depth, json::parse_event_t event, json&) {
        if (depth > max_depth) too_deep = true;
        // A value, a list or an object is counted once, where it begins.
        if (event == json::parse_event_t::value || event == json::parse_event_t::array_start ||
            event == json::parse_event_t::object_start)
            if (++values > max_values) too_many = true;
        // A flag once set stays set, so every later event is refused as well.
        return !too_deep && !too_many;
    };
    // The last argument turns exceptions off: bad syntax comes back as a discarded value.
    json document = json::parse(text.begin(), text.end(), limit, false);
    const std::string name(what);
    // The flags come before the syntax test, as a refused value can leave the document discarded
    // too, and the reason would then be wrong.
    if (too_deep) return Refusal{name + " nests deeper than " + std::to_string(max_depth) + " levels"};
    if (too_many) return Refusal{name + " holds more than " + std::to_string(max_values) + " values"};
    if (document.is_discarded()) return Refusal{name + " is not JSON"};
    if (!document.is_object()) return Refusal{name + " is not a JSON object"};
    return document;
}

const json* JsonFields::Find(const char* key, bool required) {
    if (!Ok()) return nullptr;
    const auto found = object_.find(key);
    if (found == object_.end()) {
        if (required) Fail(key, JsonFault::kMissing);
        return nullptr;
    }
    return &*found;
}

const json* JsonFields::OfKind(const char* key, bool (json::*is)() const noexcept, JsonFault fault, bool required) {
    const json* value = Find(key, required);
    if (value == nullptr) return nullptr;
    // A key holding null is found by Find, so it fails here even when it is not required.
    if (!(value->*is)()) {
        Fail(key, fault);
        return nullptr;
    }
    return value;
}

std::optional<std::string> JsonFields::Text(const char* key, bool required) {
    const json* value = OfKind(key, &json::is_string, JsonFault::kNotText, required);
    if (value == nullptr) return std::nullopt;
    return value->get<std::string>();
}

std::optional<std::int64_t> JsonFields::WholeNumber(const char* key) {
    const json* value = OfKind(key, &json::is_number_integer, JsonFault::kNotWholeNumber);
    if (value == nullptr) return std::nullopt;
    // Read directly as signed, 9223372036854775808 would turn negative; it is capped to
    // 9223372036854775807 instead.
    if (value->is_number_unsigned()) {
        constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        const auto number = value->get<std::uint64_t>();
        return static_cast<std::int64_t>(number > kLargest ? kLargest : number);
    }
    return value->get<std::int64_t>();
}

std::optional<bool> JsonFields::Flag(const char* key) {
    const json* value = OfKind(key, &json::is_boolean, JsonFault::kNotFlag);
    if (value == nullptr) return std::nullopt;
    return value->get<bool>();
}

const json* JsonFields::Object(const char* key) { return OfKind(key, &json::is_object, JsonFault::kNotObject); }

const json* JsonFields::List(const char* key) { return OfKind(key, &json::is_array, JsonFault::kNotList); }

}  // namespace tharn
