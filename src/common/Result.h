// SPDX-License-Identifier: MIT
// Result: a value, or the refusal of an expected failure with its reason.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tharn {

// Why something the caller asked for was refused: an expected failure of the
// data (a model a user edited that cannot be written, a picture of the wrong
// size, an entry whose archive is missing), told in words that can follow
// "file: " in a message. A refusal may name the file it concerns (a member
// of a set, an entry of a game) where the caller alone could not tell which;
// it is empty when the refusal is about the caller's own file. Failures of
// the system (I/O, memory) in the described programs throw CheckedError.
struct Refusal {
    std::string reason;
    std::string file = {};  // a default, so that Refusal{reason} names no file

    // "file: reason", or the reason alone when no file is named.
    std::string Message() const { return file.empty() ? reason : file + ": " + reason; }
};

// What a step that may be refused gives back: its value or a Refusal. Test
// it before taking the value; taking the value of a refusal is a fault of
// the caller (asserted).
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Refusal refusal) : state_(std::move(refusal)) {}

    bool Ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return Ok(); }

    const T& Value() const& {
        assert(Ok());
        return std::get<T>(state_);
    }
    T& Value() & {
        assert(Ok());
        return std::get<T>(state_);
    }
    T&& Value() && {
        assert(Ok());
        return std::get<T>(std::move(state_));
    }
    // The reason of a refusal; empty for a value.
    const std::string& Reason() const {
        static const std::string kNone;
        return Ok() ? kNone : std::get<Refusal>(state_).reason;
    }
    // The refusal itself (its reason and the file it names); a fault of the
    // caller for a value (asserted).
    const Refusal& Refused() const {
        assert(!Ok());
        return std::get<Refusal>(state_);
    }

private:
    std::variant<T, Refusal> state_;
};

// A step that gives nothing back but may be refused.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Refusal refusal) : refusal_(std::move(refusal)) {}

    bool Ok() const { return !refusal_.has_value(); }
    explicit operator bool() const { return Ok(); }
    const std::string& Reason() const {
        static const std::string kNone;
        return refusal_ ? refusal_->reason : kNone;
    }
    const Refusal& Refused() const {
        assert(!Ok());
        return *refusal_;
    }

private:
    std::optional<Refusal> refusal_;
};

}  // namespace tharn
