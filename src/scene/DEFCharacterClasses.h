// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "scene/DEFTokenKind.h"

namespace tharn::scene_bytes {

// The character classes of the scene definition text, as tables indexed by
// the byte.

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

}  // namespace tharn::scene_bytes
