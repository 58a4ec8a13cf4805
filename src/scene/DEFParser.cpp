// SPDX-License-Identifier: MIT
#include "scene/DEFParser.h"

#include <climits>
#include <memory>
#include <optional>

#include "common/FileInput.h"

namespace tharn {

namespace {

// The parser's diagnostic lines. Those with a token in them are put together
// by the helpers below from the two pieces around the token.
constexpr std::string_view kEmptyInput = "Empty input.";
constexpr std::string_view kPrematureEnd = "Premature end of input, 'v5_00' expected.";
constexpr std::string_view kColonExpected = "':' expected.";
constexpr std::string_view kIdentifierOrNumeralExpected = "Identifier or numeral expected.";
constexpr std::string_view kLiteralStringExpected = "Literal string expected.";
constexpr std::string_view kNumeralExpected = "Numeral expected.";
constexpr std::string_view kRailsRedefined = "'rails' redefined.";
constexpr std::string_view kOpenBraceExpected = "'{' expected.";
constexpr std::string_view kOpenParenOrCloseBraceExpected = "'(' or '}' expected.";
constexpr std::string_view kCommaExpected = "',' expected.";
constexpr std::string_view kCloseParenExpected = "')' expected.";
constexpr std::string_view kOpenParenExpected = "'(' expected.";
constexpr std::string_view kNumeralOrCloseParenExpected = "Numeral or ')' expected.";
constexpr std::string_view kCommaOrCloseParenExpected = "',' or ')' expected.";
constexpr std::string_view kNumeralOrCloseBraceExpected = "Numeral or '}' expected.";
constexpr std::string_view kCommaOrCloseBraceExpected = "',' or '}' expected.";

std::string Quoted(std::string_view before, std::string_view token, std::string_view after) {
    std::string line;
    line.reserve(before.size() + token.size() + after.size());
    line.append(before).append(token).append(after);
    return line;
}

// "'KEY' redefined." for a keyword or a hotspot key.
std::string Redefined(std::string_view key) { return Quoted("'", key, "' redefined."); }

// One run of the parse over an open input; the scanner state lives here.
class SceneParse {
public:
    SceneParse(Input& input, TDEF& def, const DiagnosticSink& sink, HotspotKeeping keeping)
        : scanner_(input, sink), def_(def), keeping_(keeping) {}

    std::int32_t Run();

private:
    bool ReadHeader();
    std::optional<bool> ReadEntry(std::string_view keyword);

    bool ReadScene();
    bool ReadArtbase();
    bool ReadInteger(std::string_view keyword, std::int32_t& field);
    bool ReadRails();
    bool ReadRailPoint();
    bool ReadDepths();
    bool ReadHotspots();
    bool ReadHotspot();
    bool ReadHotspotInto(THotspot& hotspot);
    bool ReadHotspotKeys(THotspot& hotspot);
    std::optional<bool> ReadHotspotKey(THotspot& hotspot);
    bool ReadTextKey(std::string_view key, std::string& field);
    bool ReadIntegerKey(std::string_view key, std::int32_t& field);

    // Reads one token; true only when it is of the given kind.
    bool Expect(TTokenKind kind) { return scanner_.ScanToken() && scanner_.Kind() == kind; }
    // Reads one numeral and converts it with the raising conversion.
    bool ExpectValue(std::int32_t& value);
    bool Fail(std::string_view line) {
        scanner_.WriteDiagnostic(line);
        return false;
    }

    DEFScanner scanner_;
    TDEF& def_;
    HotspotKeeping keeping_;
    THotspot scratch_;  // the hotspot being read when none is kept
};

// The new-hotspot state, set field by field so that the texts keep their
// memory from one hotspot to the next.
void ResetToNewHotspot(THotspot& hotspot) {
    const THotspot fresh = NewHotspot();
    hotspot.x1 = fresh.x1;
    hotspot.y1 = fresh.y1;
    hotspot.x2 = fresh.x2;
    hotspot.y2 = fresh.y2;
    hotspot.sprite.clear();
    hotspot.name.clear();
    hotspot.verb.clear();
    hotspot.prep.clear();
    hotspot.feet_x = fresh.feet_x;
    hotspot.feet_y = fresh.feet_y;
    hotspot.syntax = fresh.syntax;
    hotspot.facing = fresh.facing;
    hotspot.cursor = fresh.cursor;
}

std::int32_t SceneParse::Run() {
    if (!ReadHeader()) return DEF_E_PARSE;
    MakeEmpty(def_);
    for (;;) {
        // The end of the input, and an illegal byte, end the entries.
        if (!scanner_.ScanToken()) return 0;
        if (scanner_.Kind() != tkIdentifier) continue;  // stray tokens are skipped
        std::optional<bool> read = ReadEntry(scanner_.Text());
        if (!read) scanner_.WriteDiagnostic(Quoted("Unknown identifier '", scanner_.Text(), "'."));
        if (!read || !*read) return DEF_E_PARSE;
    }
}

// The two header words are compared by their text alone; their kind is not
// tested. The model is untouched until both are accepted.
bool SceneParse::ReadHeader() {
    if (!scanner_.ScanToken()) {
        if (scanner_.Kind() == tkEndOfInput) scanner_.WriteDiagnostic(kEmptyInput);
        return false;
    }
    if (scanner_.Text() != "scenefile")
        return Fail(Quoted("'scenefile' expected, '", scanner_.Text(), "' found."));
    if (!scanner_.ScanToken()) {
        if (scanner_.Kind() == tkEndOfInput) scanner_.WriteDiagnostic(kPrematureEnd);
        return false;
    }
    if (scanner_.Text() != "v5_00") return Fail(Quoted("'v5_00' expected, '", scanner_.Text(), "' found."));
    return true;
}

// Runs the entry rule of keyword and tells whether it succeeded; nothing
// when the word is no keyword.
std::optional<bool> SceneParse::ReadEntry(std::string_view keyword) {
    if (keyword == "scene") return ReadScene();
    if (keyword == "artbase") return ReadArtbase();
    if (keyword == "frontscale") return ReadInteger("frontscale", def_.frontscale);
    if (keyword == "backscale") return ReadInteger("backscale", def_.backscale);
    if (keyword == "fronty") return ReadInteger("fronty", def_.fronty);
    if (keyword == "backy") return ReadInteger("backy", def_.backy);
    if (keyword == "rails") return ReadRails();
    if (keyword == "depths") return ReadDepths();
    if (keyword == "hotspots") return ReadHotspots();
    return std::nullopt;
}

bool SceneParse::ReadScene() {
    if (IsDefined(def_.scene)) return Fail(Redefined("scene"));
    if (!Expect(tkColon)) return Fail(kColonExpected);
    if (!scanner_.ScanToken() || (scanner_.Kind() != tkIdentifier && scanner_.Kind() != tkNumeral))
        return Fail(kIdentifierOrNumeralExpected);
    def_.scene = scanner_.Text();
    return true;
}

bool SceneParse::ReadArtbase() {
    if (IsDefined(def_.artbase)) return Fail(Redefined("artbase"));
    if (!Expect(tkColon)) return Fail(kColonExpected);
    if (!Expect(tkString)) return Fail(kLiteralStringExpected);
    def_.artbase = scanner_.Text();
    return true;
}

// frontscale, backscale, fronty and backy: ":" and a numeral.
bool SceneParse::ReadInteger(std::string_view keyword, std::int32_t& field) {
    if (IsDefined(field)) return Fail(Redefined(keyword));
    if (!Expect(tkColon)) return Fail(kColonExpected);
    return ExpectValue(field);
}

bool SceneParse::ExpectValue(std::int32_t& value) {
    if (!Expect(tkNumeral)) return Fail(kNumeralExpected);
    value = ConvertNumeral(scanner_.Text());
    return true;
}

bool SceneParse::ReadRails() {
    if (IsDefined(def_.rails)) return Fail(kRailsRedefined);
    if (!Expect(tkOpenBrace)) return Fail(kOpenBraceExpected);
    for (;;) {
        if (!scanner_.ScanToken()) return Fail(kOpenParenOrCloseBraceExpected);
        if (scanner_.Kind() == tkCloseBrace) return true;
        // This line has no full stop.
        if (scanner_.Kind() != tkOpenParen) return Fail(Quoted("Unexpected '", scanner_.Text(), "'"));
        if (!ReadRailPoint()) return false;
    }
}

// "(" already read: x "," y ")". Each value is converted as soon as it is read.
bool SceneParse::ReadRailPoint() {
    TRailPoint point;
    if (!ExpectValue(point.x)) return false;
    if (!Expect(tkComma)) return Fail(kCommaExpected);
    if (!ExpectValue(point.y)) return false;
    if (!Expect(tkCloseParen)) return Fail(kCloseParenExpected);
    def_.rails.push_back(point);
    return true;
}

// Each value is appended as soon as it is read, before its separator.
bool SceneParse::ReadDepths() {
    if (!Expect(tkOpenParen)) return Fail(kOpenParenExpected);
    for (;;) {
        if (!scanner_.ScanToken()) return Fail(kNumeralOrCloseParenExpected);
        if (scanner_.Kind() == tkCloseParen) return true;
        if (scanner_.Kind() != tkNumeral) return Fail(kNumeralOrCloseParenExpected);
        def_.depths.push_back(ConvertNumeral(scanner_.Text()));
        if (!scanner_.ScanToken()) return Fail(kCommaOrCloseParenExpected);
        if (scanner_.Kind() == tkCloseParen) return true;
        if (scanner_.Kind() != tkComma) return Fail(kCommaOrCloseParenExpected);
    }
}

bool SceneParse::ReadHotspots() {
    if (!Expect(tkOpenBrace)) return Fail(kOpenBraceExpected);
    for (;;) {
        if (!scanner_.ScanToken()) return Fail(kNumeralOrCloseBraceExpected);
        if (scanner_.Kind() == tkCloseBrace) return true;
        if (scanner_.Kind() != tkOpenBrace) return Fail(kNumeralOrCloseBraceExpected);
        if (!ReadHotspot()) return false;  // the hotspot wrote its own line, if any
    }
}

// The hotspot under construction stands at the end of the list, so that it
// is filled in place; unless it is kept, it leaves the list again, also when
// a raising conversion throws.
class PendingHotspot {
public:
    explicit PendingHotspot(THotspots& hotspots) : hotspots_(hotspots), hotspot_(hotspots.emplace_back()) {}
    ~PendingHotspot() {
        if (!kept_) hotspots_.pop_back();
    }
    PendingHotspot(const PendingHotspot&) = delete;
    PendingHotspot& operator=(const PendingHotspot&) = delete;

    // A value-constructed THotspot is the new-hotspot state.
    THotspot& Hotspot() { return hotspot_; }
    void Keep() { kept_ = true; }

private:
    THotspots& hotspots_;
    THotspot& hotspot_;
    bool kept_ = false;
};

// "{" already read. A hotspot that fails is not appended; one that is not
// kept is read into the one scratch hotspot, whose texts keep their memory.
bool SceneParse::ReadHotspot() {
    if (keeping_ == HotspotKeeping::kNone) {
        ResetToNewHotspot(scratch_);
        return ReadHotspotInto(scratch_);
    }
    PendingHotspot pending(def_.hotspots);
    if (!ReadHotspotInto(pending.Hotspot())) return false;
    pending.Keep();
    return true;
}

// Four edges, then "}" or "," and the key list.
bool SceneParse::ReadHotspotInto(THotspot& hotspot) {
    std::int32_t* edges[] = {&hotspot.x1, &hotspot.y1, &hotspot.x2, &hotspot.y2};
    for (std::int32_t* edge : edges) {
        if (!ExpectValue(*edge)) return false;
        if (edge != edges[3] && !Expect(tkComma)) return Fail(kCommaExpected);
    }
    if (!scanner_.ScanToken()) return Fail(kCommaOrCloseBraceExpected);
    if (scanner_.Kind() == tkComma) {
        if (!ReadHotspotKeys(hotspot)) return false;
    } else if (scanner_.Kind() != tkCloseBrace) {
        return Fail(kCommaOrCloseBraceExpected);
    }
    return true;
}

// The key list after the edges' ",". It ends at the hotspot's "}" or where the
// scanner fails; tokens that are not identifiers (extra commas, even a
// closing brace straight after a comma) are skipped.
bool SceneParse::ReadHotspotKeys(THotspot& hotspot) {
    for (;;) {
        if (!scanner_.ScanToken()) return true;
        if (scanner_.Kind() != tkIdentifier) continue;
        std::optional<bool> read = ReadHotspotKey(hotspot);
        if (!read) return Fail(Quoted("Unexpected identifier '", scanner_.Text(), "'."));
        if (!*read) return false;
        if (!scanner_.ScanToken()) return Fail(kCommaOrCloseBraceExpected);
        if (scanner_.Kind() == tkCloseBrace) return true;
        if (scanner_.Kind() != tkComma) return Fail(kCommaOrCloseBraceExpected);
    }
}

// Reads the key that the current identifier names and tells whether it
// succeeded; nothing when the identifier is no key.
std::optional<bool> SceneParse::ReadHotspotKey(THotspot& hotspot) {
    std::string_view key = scanner_.Text();
    if (key == "name") return ReadTextKey("name", hotspot.name);
    if (key == "sprite") return ReadTextKey("sprite", hotspot.sprite);
    if (key == "verb") return ReadTextKey("verb", hotspot.verb);
    if (key == "prep") return ReadTextKey("prep", hotspot.prep);
    if (key == "feet_x") return ReadIntegerKey("feet_x", hotspot.feet_x);
    if (key == "feet_y") return ReadIntegerKey("feet_y", hotspot.feet_y);
    if (key == "syntax") return ReadIntegerKey("syntax", hotspot.syntax);
    if (key == "facing") return ReadIntegerKey("facing", hotspot.facing);
    if (key == "cursor") return ReadIntegerKey("cursor", hotspot.cursor);
    return std::nullopt;
}

bool SceneParse::ReadTextKey(std::string_view key, std::string& field) {
    if (IsDefined(field)) return Fail(Redefined(key));
    if (!Expect(tkColon)) return Fail(kColonExpected);
    if (!Expect(tkString)) return Fail(kLiteralStringExpected);
    field = scanner_.Text();
    return true;
}

// A value the non-raising conversion refuses fails the hotspot without a line.
bool SceneParse::ReadIntegerKey(std::string_view key, std::int32_t& field) {
    if (IsDefined(field)) return Fail(Redefined(key));
    if (!Expect(tkColon)) return Fail(kColonExpected);
    if (!Expect(tkNumeral)) return Fail(kNumeralExpected);
    return TryConvertNumeral(scanner_.Text(), field);
}

}  // namespace

DEFConversionError::DEFConversionError(std::string_view numeral)
    : std::runtime_error(Quoted("'", numeral, "' is not a valid integer value")) {}

bool TryConvertNumeral(std::string_view numeral, std::int32_t& value) {
    bool negative = !numeral.empty() && numeral.front() == '-';
    if (negative) numeral.remove_prefix(1);
    if (numeral.empty()) return false;
    // The magnitude stops growing one past the largest that fits, so any
    // number of digits is safe.
    constexpr std::int64_t kLimit = std::int64_t{INT32_MAX} + 1;
    std::int64_t magnitude = 0;
    for (char c : numeral) {
        auto digit = static_cast<unsigned>(c) - static_cast<unsigned>('0');
        if (digit > 9) return false;
        magnitude = magnitude * 10 + digit;
        if (magnitude > kLimit) return false;
    }
    if (!negative && magnitude == kLimit) return false;
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

std::int32_t ConvertNumeral(std::string_view numeral) {
    std::int32_t value = 0;
    if (!TryConvertNumeral(numeral, value)) throw DEFConversionError(numeral);
    return value;
}

std::int32_t ParseDEF(Input& input, TDEF& def, const DiagnosticSink& sink, HotspotKeeping keeping) {
    return SceneParse(input, def, sink, keeping).Run();
}

std::int32_t ParseDEF(const std::string& file_name, TDEF& def, const DiagnosticSink& sink, HotspotKeeping keeping) {
    std::unique_ptr<FileInput> file = FileInput::Open(file_name);
    if (!file) return DEF_E_OPEN;
    // On an exception the file closes as it goes out of scope.
    std::int32_t result = ParseDEF(*file, def, sink, keeping);
    file->Close();
    return result;
}

}  // namespace tharn
