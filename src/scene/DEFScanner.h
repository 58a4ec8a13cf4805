// SPDX-License-Identifier: MIT
// The scanner of scene definition texts, DEFScanner, with its token kinds and
// byte classes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "common/Input.h"

namespace tharn {

// Where the scanner's and the parser's diagnostic lines go, one call a line
// without its line end. Console programs print them; the viewer passes none.
using DiagnosticSink = std::function<void(std::string_view line)>;

// Token kinds of the scene definition text, with the numbers that identify them.
enum TTokenKind : int {
    tkNone = 0,        // no token begun yet
    tkIdentifier = 1,  // letter or "_", then letters, digits and "_"
    tkNumeral = 2,     // digit or "-", then digits
    tkColon = 3,
    tkString = 4,  // the bytes between a pair of double quotes
    tkOpenParen = 5,
    tkCloseParen = 6,
    tkOpenBrace = 7,
    tkCloseBrace = 8,
    tkComma = 9,
    tkEndOfInput = 10,
};

// The character classes of the scene definition text, as tables indexed by
// the byte.
namespace scene_bytes {

// What a byte can be when no token has begun. Only ASCII letters and digits
// count; every byte not named here is illegal outside literal strings.
enum class ByteClass : std::uint8_t {
    kIllegal,
    kLetter,  // A-Z, a-z and "_"
    kDigit,
    kMinus,
    kWhiteSpace,  // TAB, LF, CR and space only
    kQuote,
    kPunctuation,  // a one-byte token: ":", "(", ")", "{", "}" or ","
};

struct ByteTables {
    std::array<ByteClass, 256> byte_class{};
    std::array<TTokenKind, 256> punctuation_kind{};
    std::array<bool, 256> ends_numeral{};  // the delimiters that may follow a numeral directly
    std::array<bool, 256> continues_identifier{};  // letters, digits and "_"
    std::array<bool, 256> is_digit{};
    std::array<bool, 256> is_white_space{};
};

constexpr ByteTables MakeByteTables() {
    ByteTables tables;
    for (auto& entry : tables.byte_class) entry = ByteClass::kIllegal;
    for (int c = 'A'; c <= 'Z'; ++c) tables.byte_class[c] = ByteClass::kLetter;
    for (int c = 'a'; c <= 'z'; ++c) tables.byte_class[c] = ByteClass::kLetter;
    tables.byte_class['_'] = ByteClass::kLetter;
    for (int c = '0'; c <= '9'; ++c) tables.byte_class[c] = ByteClass::kDigit;
    tables.byte_class['-'] = ByteClass::kMinus;
    for (int c : {9, 10, 13, 32}) tables.byte_class[c] = ByteClass::kWhiteSpace;
    tables.byte_class['"'] = ByteClass::kQuote;
    const std::pair<char, TTokenKind> punctuation[] = {{':', tkColon},      {'(', tkOpenParen},
                                                       {')', tkCloseParen}, {'{', tkOpenBrace},
                                                       {'}', tkCloseBrace}, {',', tkComma}};
    for (auto [c, kind] : punctuation) {
        tables.byte_class[static_cast<unsigned char>(c)] = ByteClass::kPunctuation;
        tables.punctuation_kind[static_cast<unsigned char>(c)] = kind;
        tables.ends_numeral[static_cast<unsigned char>(c)] = true;
    }
    tables.ends_numeral['"'] = true;
    for (int c = 0; c < 256; ++c) {
        ByteClass type = tables.byte_class[c];
        tables.continues_identifier[c] = type == ByteClass::kLetter || type == ByteClass::kDigit;
        tables.is_digit[c] = type == ByteClass::kDigit;
        tables.is_white_space[c] = type == ByteClass::kWhiteSpace;
    }
    return tables;
}

inline constexpr ByteTables kTables = MakeByteTables();

// Bytes are 0 to 255 here; the end of the input (-1) is tested before.
constexpr ByteClass ClassOf(int byte) { return kTables.byte_class[static_cast<unsigned>(byte)]; }

}  // namespace scene_bytes

// The scanner's one diagnostic line.
inline constexpr std::string_view kScannerError = "Scanner error.";

// Splits the bytes of a scene definition text into tokens, one per call, with
// one byte of push-back and no other look-ahead. The bytes come from the
// input in blocks, into a window of the scanner's own; the input stays the
// caller's, and the scanner only reads from it.
class DEFScanner {
public:
    DEFScanner(Input& input, DiagnosticSink sink);
    DEFScanner(const DEFScanner&) = delete;
    DEFScanner& operator=(const DEFScanner&) = delete;

    // Replaces the current token. True when a token was read. False at the
    // end of the input (kind tkEndOfInput, and "Scanner error." when a
    // literal string was left open) or at an illegal byte, which is consumed
    // ("Scanner error."; the kind is that of the token being read, tkNone or
    // tkNumeral, and the text what was read of it). An identifier or numeral
    // cut off by the end of the input is a success with its own kind.
    bool ScanToken();

    TTokenKind Kind() const { return kind_; }
    // Valid until the next call.
    std::string_view Text() const { return text_; }
    // How many bytes of the input the tokens so far took, white space and
    // the closing quote of a string included: after a string token, its
    // text ends one byte before this. For tools that change a text where it
    // stands in the file.
    std::uint64_t Position() const { return window_offset_ + static_cast<std::uint64_t>(cursor_ - window_.get()); }

    // Writes one diagnostic line to the sink, if there is one. The parser
    // writes its lines here too, so that they keep their order.
    void WriteDiagnostic(std::string_view line) const {
        if (sink_) sink_(line);
    }

    // Bytes from the input are read in blocks of this size.
    static constexpr std::size_t kWindowSize = 64 * 1024;

private:
    // The byte after the last one in the window: it continues no token and
    // is no white space, so runs of bytes stop at the window's end without a
    // test of their own.
    static constexpr std::uint8_t kSentinel = 0;

    // The first byte from from on (at the latest the sentinel) that the
    // table does not hold.
    static const std::uint8_t* SkipWhile(const std::array<bool, 256>& table, const std::uint8_t* from) {
        while (table[*from]) ++from;
        return from;
    }

    // The next byte, or -1 at the end of the input. The end is tested before
    // each byte is read.
    int ReadByte() {
        if (cursor_ == end_ && !Refill()) return -1;
        return *cursor_++;
    }
    // Steps back over the byte just read; it is still in the window.
    void PushBack() { --cursor_; }
    bool Refill();
    // Refills the window until a byte that is no white space is in it;
    // false at the end of the input.
    bool SkipWhiteSpaceInNextWindows();

    bool ScanIdentifier();
    bool ScanNumeral();
    bool ScanString();
    bool Fail();

    // Makes the bytes from start up to the cursor the token text, or, when
    // the token began in an earlier window, adds them to the part kept from
    // there.
    void TakeText(const std::uint8_t* start, bool spilled);
    // Keeps what a token has in the window before the window is refilled.
    void SpillText(const std::uint8_t* start, bool& spilled);

    Input& input_;
    DiagnosticSink sink_;
    std::unique_ptr<std::uint8_t[]> window_;
    const std::uint8_t* cursor_ = nullptr;
    const std::uint8_t* end_ = nullptr;
    TTokenKind kind_ = tkNone;
    std::string_view text_;  // into the window or into long_text_
    std::string long_text_;  // a token that runs over the end of a window
    std::uint64_t window_offset_ = 0;  // of the window's first byte in the input
};

// Inline, as the parser asks for every token; only the refilling of the
// window, the longer tokens and the reports take a call.
inline bool DEFScanner::ScanToken() {
    using scene_bytes::ByteClass;
    cursor_ = SkipWhile(scene_bytes::kTables.is_white_space, cursor_);
    if (cursor_ == end_ && !SkipWhiteSpaceInNextWindows()) {
        kind_ = tkEndOfInput;  // the normal end: no line
        text_ = {};
        return false;
    }
    const std::uint8_t* first = cursor_++;
    switch (scene_bytes::ClassOf(*first)) {
    case ByteClass::kPunctuation:
        kind_ = scene_bytes::kTables.punctuation_kind[*first];
        text_ = std::string_view(reinterpret_cast<const char*>(first), 1);
        return true;
    case ByteClass::kLetter:
        kind_ = tkIdentifier;
        return ScanIdentifier();
    case ByteClass::kDigit:
    case ByteClass::kMinus:
        kind_ = tkNumeral;
        return ScanNumeral();
    case ByteClass::kQuote:
        kind_ = tkString;
        return ScanString();
    case ByteClass::kWhiteSpace:
    case ByteClass::kIllegal:
        break;
    }
    kind_ = tkNone;  // an illegal byte, consumed
    text_ = {};
    return Fail();
}

}  // namespace tharn
