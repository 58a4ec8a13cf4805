// SPDX-License-Identifier: MIT
// What several commands share: the help of the game's two arguments, -j N,
// -q and the progress line.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "archive/Progress.h"

namespace tharn::cli {

// The help texts of HASHFILE and ARCHIVE-DIR, the same in every command.
inline constexpr const char* kHashFileDescription = "the hash file (.has)";
inline constexpr const char* kArchiveDirDescription = "the folder that holds the HAG archives";

// -q, --quiet, the same in every command that prints more than its errors:
// nothing on standard output, and no progress line.
inline constexpr const char* kQuietDescription = "print nothing but errors";

// The number of files at a time that -j gives: its text when the option was
// given, else the machine's cores. Anything but a number from 1 to 1000 is
// a UsageError.
unsigned JobCount(const std::string& text, bool given);

// Writes on standard error, whose failures are not reported: it is the last
// place to report anything.
void WriteError(std::string_view text);

// A line that may hold texts of a file (stored names, a mod's fields, the
// reasons that name them), printed with its control characters and bytes
// of no UTF-8 escaped (EscapeForTerminal), and its line end: on standard
// output, checked as WriteLine, or on standard error, unchecked as
// WriteError.
void WriteShownLine(std::string_view line);
void WriteShownErrorLine(std::string_view line);

// The progress line on standard error, only when that is a terminal and the
// command is not quiet; null otherwise.
std::unique_ptr<ProgressSink> ProgressFor(bool quiet);

// Who made a mod a command writes, and what it is: --name, --version,
// --author and --description, the same in every command that makes one.
struct ModAboutOptions {
    std::string name;
    std::string version;
    std::string author;
    std::string description;
};
void AddModAboutOptions(CLI::App& verb, ModAboutOptions& about);

}  // namespace tharn::cli
