// SPDX-License-Identifier: MIT
#include "scene/DEFScanner.h"

#include <array>
#include <cstdint>
#include <utility>

namespace tharn {

namespace {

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
    return tables;
}

constexpr ByteTables kTables = MakeByteTables();

bool ContinuesIdentifier(int byte) {
    ByteClass type = kTables.byte_class[static_cast<unsigned>(byte)];
    return type == ByteClass::kLetter || type == ByteClass::kDigit;
}

}  // namespace

bool DEFScanner::ScanToken() {
    kind_ = tkNone;
    text_.clear();
    for (;;) {
        int byte = NextByte();
        if (byte < 0) {
            kind_ = tkEndOfInput;  // the normal end: no line
            return false;
        }
        switch (kTables.byte_class[static_cast<unsigned>(byte)]) {
        case ByteClass::kWhiteSpace:
            continue;
        case ByteClass::kLetter:
            kind_ = tkIdentifier;
            text_.push_back(static_cast<char>(byte));
            return ScanIdentifier();
        case ByteClass::kDigit:
        case ByteClass::kMinus:
            kind_ = tkNumeral;
            text_.push_back(static_cast<char>(byte));
            return ScanNumeral();
        case ByteClass::kQuote:
            kind_ = tkString;
            return ScanString();
        case ByteClass::kPunctuation:
            kind_ = kTables.punctuation_kind[static_cast<unsigned>(byte)];
            text_.push_back(static_cast<char>(byte));
            return true;
        case ByteClass::kIllegal:
            break;
        }
        return Fail();
    }
}

// Any byte that cannot continue the identifier ends it and is read again by
// the next call.
bool DEFScanner::ScanIdentifier() {
    for (;;) {
        int byte = NextByte();
        if (byte < 0) return true;
        if (!ContinuesIdentifier(byte)) {
            PushBack(byte);
            return true;
        }
        text_.push_back(static_cast<char>(byte));
    }
}

// A numeral ends only at white space (consumed) or at a delimiter (pushed
// back); any other byte directly after its digits is illegal.
bool DEFScanner::ScanNumeral() {
    for (;;) {
        int byte = NextByte();
        if (byte < 0) return true;
        auto index = static_cast<unsigned>(byte);
        ByteClass type = kTables.byte_class[index];
        if (type == ByteClass::kDigit) {
            text_.push_back(static_cast<char>(byte));
            continue;
        }
        if (type == ByteClass::kWhiteSpace) return true;
        if (kTables.ends_numeral[index]) {
            PushBack(byte);
            return true;
        }
        return Fail();
    }
}

// Everything up to the next double quote, line breaks and control bytes
// included; there are no escapes.
bool DEFScanner::ScanString() {
    for (;;) {
        int byte = NextByte();
        if (byte < 0) {
            kind_ = tkEndOfInput;
            return Fail();
        }
        if (byte == '"') return true;
        text_.push_back(static_cast<char>(byte));
    }
}

bool DEFScanner::Fail() {
    WriteDiagnostic(kScannerError);
    return false;
}

}  // namespace tharn
