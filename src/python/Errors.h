// SPDX-License-Identifier: MIT
// The module's exceptions: one Python class per kind of failure, each
// carrying the message tharn prints for it (without "tharn: " in front).
// Binding code throws ModuleError or lets CheckedError pass; the translator
// registered by BindErrors turns them into the Python classes.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "common/CheckedError.h"
#include "common/Result.h"
#include "formats/HeaderVerdict.h"

namespace tharn::python {

enum class ErrorKind {
    kNotThisFormat,  // tharnwick.NotThisFormat: the data are of another format
    kDamaged,        // tharnwick.Damaged: of the format, but cut or broken
    kTooLarge,       // tharnwick.TooLarge: beyond the toolkit's limits
    kRefused,        // tharnwick.Refused: a refusal of what was asked
    kSystem,         // OSError: the system failed a read or a write
    kValue,          // ValueError: a value the game cannot store
};

struct ModuleError {
    ErrorKind kind;
    std::string message;
};

// Creates the exception classes in the module and registers the translator
// of ModuleError and CheckedError (which becomes OSError).
void BindErrors(pybind11::module_& module);

// Throws the refusal's Message as kind.
[[noreturn]] void Raise(const Refusal& refusal, ErrorKind kind = ErrorKind::kRefused);
// Throws the lines of several refusals, one a line, as Refused.
[[noreturn]] void RaiseAll(const std::vector<Refusal>& refusals);
// Throws a header verdict other than kValid as NotThisFormat or TooLarge,
// with "NAME: REASON".
[[noreturn]] void RaiseVerdict(HeaderVerdict verdict, const std::string& name, const std::string& reason);

// The value, or its refusal raised as kind.
template <typename T>
T Take(Result<T> result, ErrorKind kind = ErrorKind::kRefused) {
    if (!result) Raise(result.Refused(), kind);
    return std::move(result).Value();
}
inline void Take(const Result<void>& result, ErrorKind kind = ErrorKind::kRefused) {
    if (!result) Raise(result.Refused(), kind);
}

// Runs a reader over bytes in memory: a CheckedError from it is data that
// end or break where the format needs more, raised as Damaged.
template <typename Read>
auto ReadingData(Read&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const CheckedError& error) {
        throw ModuleError{ErrorKind::kDamaged, error.what()};
    }
}

}  // namespace tharn::python
