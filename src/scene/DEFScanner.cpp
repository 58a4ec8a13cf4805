// SPDX-License-Identifier: MIT
#include "scene/DEFScanner.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace tharn {

using scene_bytes::ByteClass;
using scene_bytes::ClassOf;
using scene_bytes::kTables;

DEFScanner::DEFScanner(Input& input, DiagnosticSink sink)
    // Not zeroed: only the bytes a refill puts in the window, and the
    // sentinel behind them, are ever read.
    : input_(input),
      sink_(std::move(sink)),
      window_(std::make_unique_for_overwrite<std::uint8_t[]>(kWindowSize + 1)) {
    cursor_ = end_ = window_.get();
    window_[0] = kSentinel;
}

// The window is refilled only when every byte in it has been read, so a byte
// just read is always still there to be pushed back.
bool DEFScanner::Refill() {
    window_offset_ += static_cast<std::uint64_t>(end_ - window_.get());
    std::size_t got = input_.ReadSome(window_.get(), kWindowSize);
    window_[got] = kSentinel;
    cursor_ = window_.get();
    end_ = cursor_ + got;
    return got > 0;
}

void DEFScanner::SpillText(const std::uint8_t* start, bool& spilled) {
    auto* first = reinterpret_cast<const char*>(start);
    auto* last = reinterpret_cast<const char*>(cursor_);
    if (spilled) long_text_.append(first, last);
    else long_text_.assign(first, last);
    spilled = true;
}

void DEFScanner::TakeText(const std::uint8_t* start, bool spilled) {
    auto* first = reinterpret_cast<const char*>(start);
    auto length = static_cast<std::size_t>(cursor_ - start);
    if (!spilled) {
        text_ = std::string_view(first, length);
        return;
    }
    long_text_.append(first, length);
    text_ = long_text_;
}

bool DEFScanner::SkipWhiteSpaceInNextWindows() {
    while (Refill()) {
        cursor_ = SkipWhile(kTables.is_white_space, cursor_);
        if (cursor_ != end_) return true;
    }
    return false;
}

// The first byte has been read. Any byte that cannot continue the identifier
// ends it and is pushed back, to be read again by the next call; the end of
// the input ends it too, as a complete token.
bool DEFScanner::ScanIdentifier() {
    const std::uint8_t* start = cursor_ - 1;
    bool spilled = false;
    for (;;) {
        cursor_ = SkipWhile(kTables.continues_identifier, cursor_);
        if (cursor_ != end_) break;
        SpillText(start, spilled);
        bool more = Refill();
        start = cursor_;
        if (!more) break;
    }
    TakeText(start, spilled);
    return true;
}

// The first byte has been read. A numeral ends only at white space
// (consumed), at a delimiter (pushed back) or at the end of the input; any
// other byte directly after its digits is illegal and consumed.
bool DEFScanner::ScanNumeral() {
    const std::uint8_t* start = cursor_ - 1;
    bool spilled = false;
    for (;;) {
        cursor_ = SkipWhile(kTables.is_digit, cursor_);
        if (cursor_ != end_) break;
        SpillText(start, spilled);
        bool more = Refill();
        start = cursor_;
        if (!more) {
            TakeText(start, spilled);
            return true;
        }
    }
    TakeText(start, spilled);
    int byte = ReadByte();
    if (ClassOf(byte) == ByteClass::kWhiteSpace) return true;
    if (kTables.ends_numeral[static_cast<unsigned>(byte)]) {
        PushBack();
        return true;
    }
    return Fail();
}

// The opening quote has been read. Everything up to the next double quote is
// the text, line breaks and control bytes included; there are no escapes.
bool DEFScanner::ScanString() {
    const std::uint8_t* start = cursor_;
    bool spilled = false;
    for (;;) {
        auto* quote = static_cast<const std::uint8_t*>(
            std::memchr(cursor_, '"', static_cast<std::size_t>(end_ - cursor_)));
        if (quote != nullptr) {
            cursor_ = quote;
            TakeText(start, spilled);
            ++cursor_;  // the closing quote is consumed
            return true;
        }
        cursor_ = end_;
        SpillText(start, spilled);
        bool more = Refill();
        start = cursor_;
        if (!more) {
            TakeText(start, spilled);
            kind_ = tkEndOfInput;
            return Fail();
        }
    }
}

bool DEFScanner::Fail() {
    WriteDiagnostic(kScannerError);
    return false;
}

}  // namespace tharn
