// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

namespace tharn {

// A checked failure: an I/O operation that failed, data that ended where the
// format needs more, memory that could not be had. It names the file and the
// reason; each program catches it once at the top and reports
// "program: file: reason".
class CheckedError : public std::runtime_error {
public:
    CheckedError(std::string file, std::string reason)
        : std::runtime_error(file + ": " + reason), file_(std::move(file)), reason_(std::move(reason)) {}

    const std::string& File() const { return file_; }
    const std::string& Reason() const { return reason_; }

private:
    std::string file_;
    std::string reason_;
};

// Reason texts shared by all readers and writers.
inline constexpr const char* kUnexpectedEndOfFile = "unexpected end of file";

// The text of an error number (errno, or one of the platform layer's) as a
// reason: the one source of the texts of failed reads and writes, whichever
// program or window shows them.
std::string SystemReason(int error_number);

}  // namespace tharn
