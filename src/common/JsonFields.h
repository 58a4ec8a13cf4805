// SPDX-License-Identifier: MIT
// Reading a stranger's JSON: the document parsed with a limit on how deep
// it nests, and the fields of its objects read by key, each checked for its
// type, keeping the first failure. The words of a failure stay with the
// caller, whose messages name its own document and keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/Result.h"

namespace tharn {

// Parses text that must be one JSON object nesting no deeper than max_depth
// levels; the parse stops at the first level too deep, so a hostile file
// never builds its whole tree. Refused, naming the document as `what`:
// "WHAT nests deeper than N levels", "WHAT is not JSON", "WHAT is not a JSON
// object". With max_values, a document of more values (each number, text,
// list and object counts) is refused as "WHAT holds more than N values":
// the parse keeps none past the limit, so a list of a million empty lists
// never costs the tens of bytes each of them takes in the tree.
Result<nlohmann::json> ParseJsonObject(std::string_view text, std::string_view what, int max_depth,
                                       std::size_t max_values = SIZE_MAX);

// What is wrong with one field.
enum class JsonFault {
    kMissing,
    kNotText,
    kNotWholeNumber,
    kNotFlag,
    kNotObject,
    kNotList,
};

// The caller's words for a fault of the key at a place (the place as the
// caller named its object when it made the reader: a path, an entry).
using JsonFaultWords = std::function<std::string(const std::string& place, const char* key, JsonFault fault)>;

// The fields of one JSON object. Each lookup gives the value, or nothing
// once it keeps a failure; after the first failure every lookup gives
// nothing and the first one stays, so a reader can ask for all its fields
// and test once. Readers of nested objects share their failure.
class JsonFields {
public:
    JsonFields(const nlohmann::json& object, std::string place, const JsonFaultWords& words, std::string& failure)
        : object_(object), place_(std::move(place)), words_(words), failure_(failure) {}

    // The value at the key; a missing one is a failure when required.
    const nlohmann::json* Find(const char* key, bool required = true);
    std::optional<std::string> Text(const char* key, bool required = true);
    // Any whole number; one above the largest 64-bit signed number gives
    // that number, which is beyond every range a caller checks.
    std::optional<std::int64_t> WholeNumber(const char* key);
    std::optional<bool> Flag(const char* key);
    const nlohmann::json* Object(const char* key);
    const nlohmann::json* List(const char* key);

    // Keeps the reason unless a failure is kept already.
    void Fail(std::string reason) {
        if (failure_.empty()) failure_ = std::move(reason);
    }
    void Fail(const char* key, JsonFault fault) {
        if (failure_.empty()) failure_ = words_(place_, key, fault);
    }
    bool Ok() const { return failure_.empty(); }
    const std::string& Failure() const { return failure_; }
    const std::string& Place() const { return place_; }

private:
    const nlohmann::json* OfKind(const char* key, bool (nlohmann::json::*is)() const noexcept, JsonFault fault,
                                 bool required = true);

    const nlohmann::json& object_;
    std::string place_;
    const JsonFaultWords& words_;
    std::string& failure_;
};

}  // namespace tharn
