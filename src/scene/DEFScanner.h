// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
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

// The scanner's one diagnostic line.
inline constexpr std::string_view kScannerError = "Scanner error.";

// Splits the bytes of a scene definition text into tokens, one per call, with
// one byte of push-back and no other look-ahead. The input stays the
// caller's; the scanner only reads from it.
class DEFScanner {
public:
    DEFScanner(Input& input, DiagnosticSink sink) : input_(input), sink_(std::move(sink)) {}

    // Replaces the current token. True when a token was read. False at the
    // end of the input (kind tkEndOfInput, and "Scanner error." when a
    // literal string was left open) or at an illegal byte, which is consumed
    // ("Scanner error."; the kind is that of the token being read, tkNone or
    // tkNumeral, and the text what was read of it). An identifier or numeral
    // cut off by the end of the input is a success with its own kind.
    bool ScanToken();

    TTokenKind Kind() const { return kind_; }
    const std::string& Text() const { return text_; }

    // Writes one diagnostic line to the sink, if there is one. The parser
    // writes its lines here too, so that they keep their order.
    void WriteDiagnostic(std::string_view line) const {
        if (sink_) sink_(line);
    }

private:
    // The next byte, or -1 at the end of the input.
    int NextByte() {
        if (pushed_back_ < 0) return input_.ReadByte();
        int byte = pushed_back_;
        pushed_back_ = -1;
        return byte;
    }
    void PushBack(int byte) { pushed_back_ = byte; }

    bool ScanIdentifier();
    bool ScanNumeral();
    bool ScanString();
    bool Fail();

    Input& input_;
    DiagnosticSink sink_;
    int pushed_back_ = -1;
    TTokenKind kind_ = tkNone;
    std::string text_;
};

}  // namespace tharn
