// SPDX-License-Identifier: MIT
#include "mod/ModJson.h"

#include <limits>
#include <set>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "archive/EntryTreePath.h"
#include "common/JsonFields.h"
#include "mod/ModLimits.h"
#include "mod/Sha256.h"

namespace tharn {

namespace {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

// mod.json is three levels deep: the package, its entries, an entry's old/new.
constexpr int kMaxDepth = 4;
// 2^31 - 1. Slots, offsets and sizes are held in 64 bits, so two values within this bound can be
// added without overflow.
constexpr std::int64_t kLargestField = std::numeric_limits<std::int32_t>::max();

// mod.json's words for a key's fault, after the place of its object
// ("entry 0: \"old\": ").
std::string FaultWords(const std::string& place, const char* key, JsonFault fault) {
    // With place "entry 0: " and key "slot", a wrong type reads: entry 0: "slot" is not a whole
    // number.
    const std::string quoted = place + "\"" + key + "\" ";
    switch (fault) {
        case JsonFault::kMissing: return quoted + "is missing";
        case JsonFault::kNotText: return quoted + "is not a string";
        case JsonFault::kNotWholeNumber: return quoted + "is not a whole number";
        case JsonFault::kNotFlag: return quoted + "is not true or false";
        case JsonFault::kNotObject: return quoted + "is not an object";
        case JsonFault::kNotList: return quoted + "is not an array";
    }
    // Reached for a fault that has no case above; the message then still names the place and the
    // key.
    return quoted;
}
const JsonFaultWords kFaultWords = FaultWords;

// Reads fields of one JSON object through the common field reader, with
// mod.json's own limits on texts and numbers.
class Fields {
public:
    Fields(const json& object, std::string where, std::string& failure)
        : fields_(object, std::move(where), kFaultWords, failure) {}

    // Gives an empty string on failure as well as for an empty text, so callers have to look at
    // the shared failure string and not at the result. A text of exactly 64 KiB still passes.
    std::string Text(const char* key, bool required) {
        std::optional<std::string> text = fields_.Text(key, required);
        if (!text) return {};
        if (text->size() > ModLimits::kMaxTextBytes) return Fail(key, "is longer than 64 KiB"), std::string();
        return std::move(*text);
    }
    // Accepts 0 up to and including largest. The 0 returned on failure looks like a real value, so
    // it means something only while failure is empty.
    std::int64_t Number(const char* key, std::int64_t largest) {
        const std::optional<std::int64_t> number = fields_.WholeNumber(key);
        if (!number) return 0;
        if (*number < 0) return Fail(key, "is negative"), 0;
        if (*number > largest) return Fail(key, "is larger than " + std::to_string(largest)), 0;
        return *number;
    }
    bool Flag(const char* key) { return fields_.Flag(key).value_or(false); }
    // The form is checked only after a successful read; otherwise the empty placeholder of a
    // missing key would be reported as a malformed sum.
    std::string Sum(const char* key) {
        std::string text = Text(key, true);
        if (fields_.Ok() && !IsSha256Hex(text)) Fail(key, "is not a SHA-256 sum (64 lower-case hex digits)");
        return text;
    }
    const json* Object(const char* key) { return fields_.Object(key); }
    // Builds the same shape as FaultWords (place, quoted key, reason), so range faults and type
    // faults read alike.
    void Fail(const std::string& key, const std::string& reason) { fields_.Fail(Where() + "\"" + key + "\" " + reason); }
    const std::string& Where() const { return fields_.Place(); }

private:
    JsonFields fields_;
};

// The name passes if TreePathFor can split it into folders and a file, the same test ModMake
// applies before it gives an entry an extraction path.
bool IsSafeStoredName(const std::string& name) {
    return std::holds_alternative<TreePath>(TreePathFor(name));
}

// One component of 1 to 64 bytes. Refusing separators, ":" and the two dot names keeps the text a
// bare file name that cannot point to another folder.
bool IsPlainArchiveName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    return name != "." && name != "..";
}

// May return a partly filled entry: the caller must test failure before using it. Each check made
// here first asks that failure is empty, so it neither judges a placeholder value nor replaces the
// message of an earlier fault.
ModEntry EntryOf(const json& object, std::size_t index, std::string& failure) {
    ModEntry entry;
    Fields fields(object, "entry " + std::to_string(index) + ": ", failure);
    entry.name = fields.Text("name", true);
    if (failure.empty() && !IsSafeStoredName(entry.name))
        fields.Fail("name", "\"" + entry.name + "\" is not a name inside an archive's folder");
    entry.archive = fields.Text("archive", true);
    if (failure.empty() && !IsPlainArchiveName(entry.archive))
        fields.Fail("archive", "\"" + entry.archive + "\" is not an archive's file name");
    entry.slot = fields.Number("slot", kLargestField);
    // The nested reader extends the place and shares the failure string, giving messages such as:
    // entry 0: "old": "size" is negative.
    if (const json* old_part = fields.Object("old")) {
        Fields old_fields(*old_part, fields.Where() + "\"old\": ", failure);
        entry.old_offset = old_fields.Number("offset", kLargestField);
        entry.old_size = old_fields.Number("size", kLargestField);
        entry.old_sha256 = old_fields.Sum("sha256");
        // Each value can fit while the range does not: offset 2147483000 with size 1000 ends at
        // 2147484000, past 2147483647.
        if (failure.empty() && entry.old_offset + entry.old_size > kLargestField)
            old_fields.Fail("size", "reaches past 2^31 - 1 bytes from its offset");
    }
    if (const json* new_part = fields.Object("new")) {
        Fields new_fields(*new_part, fields.Where() + "\"new\": ", failure);
        // The new size has a tighter bound than the old one: 128 MiB, the most that ReadWhole in
        // ModMake.cpp accepts for a changed file.
        entry.new_size = new_fields.Number("size", ModLimits::kMaxEntryBytes);
        entry.new_sha256 = new_fields.Sum("sha256");
    }
    entry.data = fields.Text("data", true);
    if (failure.empty() && !IsSafeMemberName(entry.data))
        fields.Fail("data", "\"" + entry.data + "\" is not a safe member name");
    entry.delta = fields.Flag("delta");
    return entry;
}

// "made_from": the mods a merged package came from, each with its name,
// version and file, all optional texts.
Result<void> ReadSources(const json& document, std::vector<ModSource>& sources) {
    auto list = document.find("made_from");
    // The key is optional. ModJsonText leaves it out for a package without sources, and its
    // absence leaves the list empty here.
    if (list == document.end()) return {};
    if (!list->is_array()) return Refusal{"mod.json: \"made_from\" is not an array"};
    if (list->size() > ModLimits::kMaxEntries)
        return Refusal{"mod.json: \"made_from\" names more than " + std::to_string(ModLimits::kMaxEntries) + " mods"};
    std::string failure;
    for (std::size_t index = 0; index < list->size(); ++index) {
        const json& object = (*list)[index];
        if (!object.is_object())
            return Refusal{"mod.json: \"made_from\" " + std::to_string(index) + " is not an object"};
        Fields fields(object, "\"made_from\" " + std::to_string(index) + ": ", failure);
        ModSource source;
        source.name = fields.Text("name", false);
        source.version = fields.Text("version", false);
        source.file = fields.Text("file", false);
        // Stops at the first bad source. Those already appended stay in the vector, which the
        // caller discards along with the package.
        if (!failure.empty()) return Refusal{"mod.json: " + failure};
        sources.push_back(std::move(source));
    }
    return {};
}

}  // namespace

// Splits the name at "/" and tests each part, so "a//b", "a/" and "a/../b" are refused for an
// empty or ".." part. A colon as second character is refused as a drive, as in "C:x".
bool IsSafeMemberName(std::string_view name) {
    if (name.empty() || name.size() > 255) return false;
    if (name.front() == '/') return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = name.find('/', start);
        const std::string_view part = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // The loop above splits at "/" alone and sees "a\..\b" as one ordinary part; refusing each
    // backslash covers names that another system would split there.
    for (char c : name)
        if (c == '\\' || c == '\0') return false;
    return true;
}

// Uses ordered_json so that keys appear in the order they are written here; plain json would sort
// them by name.
std::string ModJsonText(const ModPackage& package) {
    ordered_json entries = ordered_json::array();
    for (const ModEntry& entry : package.entries) {
        entries.push_back(ordered_json{
            {"name", entry.name},
            {"archive", entry.archive},
            {"slot", entry.slot},
            {"old", ordered_json{{"offset", entry.old_offset}, {"size", entry.old_size}, {"sha256", entry.old_sha256}}},
            {"new", ordered_json{{"size", entry.new_size}, {"sha256", entry.new_sha256}}},
            {"data", entry.data},
            {"delta", entry.delta},
        });
    }
    ordered_json document{
        {"format", ModPackage::kFormat}, {"name", package.name},     {"version", package.version},
        {"author", package.author},      {"description", package.description}, {"entries", std::move(entries)},
    };
    if (!package.made_from.empty()) {
        ordered_json sources = ordered_json::array();
        for (const ModSource& source : package.made_from)
            sources.push_back(ordered_json{{"name", source.name}, {"version", source.version}, {"file", source.file}});
        document["made_from"] = std::move(sources);
    }
    // Indents by two spaces and keeps non-ASCII characters as UTF-8. Bytes that are not valid
    // UTF-8 become the replacement character; the default handler would throw.
    return document.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

// Checks the format number before other fields, then the package texts, the entries and last the
// sources. The first fault ends the parse with a refusal, so a caller gets a complete package or
// none.
Result<ModPackage> ParseModJson(std::string_view text) {
    const Result<json> parsed = ParseJsonObject(text, "mod.json", kMaxDepth);
    if (!parsed) return parsed.Refused();
    const json& document = parsed.Value();

    std::string failure;
    ModPackage package;
    Fields fields(document, "mod.json: ", failure);
    const json* format = document.contains("format") ? &document["format"] : nullptr;
    if (format == nullptr) return Refusal{"mod.json: \"format\" is missing"};
    // The number must be stored as an integer: 1.0 is refused although it equals 1.
    if (!format->is_number_integer() || format->get<std::int64_t>() != ModPackage::kFormat)
        return Refusal{"mod.json: \"format\" is " + format->dump() + "; this tharn reads format 1"};
    package.name = fields.Text("name", false);
    package.version = fields.Text("version", false);
    package.author = fields.Text("author", false);
    package.description = fields.Text("description", false);
    // This message already starts with "mod.json: ", the place given to the reader above. Entry
    // places start with "entry N: ", so the loop below adds the prefix itself.
    if (!failure.empty()) return Refusal{failure};
    auto entries = document.find("entries");
    if (entries == document.end()) return Refusal{"mod.json: \"entries\" is missing"};
    if (!entries->is_array()) return Refusal{"mod.json: \"entries\" is not an array"};
    if (entries->size() > ModLimits::kMaxEntries)
        return Refusal{"mod.json: more than " + std::to_string(ModLimits::kMaxEntries) + " entries"};

    std::set<std::string> members;
    std::set<std::string> changed;  // archive and name, ASCII case folded
    std::uint64_t new_bytes = 0;
    for (std::size_t index = 0; index < entries->size(); ++index) {
        const json& object = (*entries)[index];
        if (!object.is_object()) return Refusal{"mod.json: entry " + std::to_string(index) + " is not an object"};
        ModEntry entry = EntryOf(object, index, failure);
        if (!failure.empty()) return Refusal{"mod.json: " + failure};
        // Two entries may not share a member. Names are compared exactly here, letter case
        // included, unlike the key built next.
        if (!members.insert(entry.data).second)
            return Refusal{"mod.json: entry " + std::to_string(index) + ": member \"" + entry.data + "\" is used twice"};
        // The line break keeps archive "A" with name "BC" apart from "AB" with "C". Only the key
        // is folded, so "HALL.TT" and "hall.tt" in one archive clash while the entry keeps its own
        // spelling.
        std::string key = entry.archive + '\n' + entry.name;
        for (char& c : key)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (!changed.insert(key).second)
            return Refusal{"mod.json: entry " + std::to_string(index) + ": " + entry.name + " in " + entry.archive +
                           " is changed twice"};
        // Number has ruled out negative sizes, so the cast keeps the value. Eight entries of 128
        // MiB make exactly 1 GiB and pass; one more byte is refused.
        new_bytes += static_cast<std::uint64_t>(entry.new_size);
        if (new_bytes > ModLimits::kMaxModBytes) return Refusal{"mod.json: the entries' new sizes add up to more than 1 GiB"};
        package.entries.push_back(std::move(entry));
    }
    if (Result<void> sources = ReadSources(document, package.made_from); !sources) return sources.Refused();
    return package;
}

}  // namespace tharn
