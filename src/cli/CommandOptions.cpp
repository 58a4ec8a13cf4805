// SPDX-License-Identifier: MIT
#include "cli/CommandOptions.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "cli/CommandSet.h"
#include "common/Console.h"
#include "common/Platform.h"
#include "common/Utf8Text.h"

namespace tharn::cli {

namespace {

// Holds the small pieces that commands share: reading the -j number, printing text that may come
// from files, the progress line and a mod's describing options. The shown-line functions escape
// their text first and then hand it to the plain writers.
constexpr const char* kJobsRange = "-j takes a number of files from 1 to 1000";
constexpr unsigned kMostJobs = 1000;

}  // namespace

unsigned JobCount(const std::string& text, bool given) {
    // hardware_concurrency may give 0 when the number is unknown, hence the floor of 1.
    if (!given) return std::max(1u, std::thread::hardware_concurrency());
    unsigned count = 0;
    for (char c : text) {
        // Testing count before the multiplication keeps it from overflowing however long the text
        // is: it can reach 10009 at most, and a further digit throws. Leading zeros pass, so "007"
        // gives 7.
        if (c < '0' || c > '9' || count > kMostJobs) throw UsageError{kJobsRange};
        count = count * 10 + static_cast<unsigned>(c - '0');
    }
    if (text.empty() || count < 1 || count > kMostJobs) throw UsageError{kJobsRange};
    return count;
}

void WriteError(std::string_view text) {
    const std::string console_text = ConsoleText(text);
    std::fwrite(console_text.data(), 1, console_text.size(), stderr);
}

void WriteShownLine(std::string_view line) { WriteLine(EscapeForTerminal(line)); }

void WriteShownErrorLine(std::string_view line) { WriteError(EscapeForTerminal(line) + "\n"); }

std::unique_ptr<ProgressSink> ProgressFor(bool quiet) {
    if (quiet || !platform::StandardErrorIsTerminal()) return nullptr;
    return std::make_unique<ProgressLine>(
        [](std::string_view text) {
            WriteError(text);
            std::fflush(stderr);
        },
        [] { return std::chrono::steady_clock::now(); });
}

void AddModAboutOptions(CLI::App& verb, ModAboutOptions& about) {
    // A repeated option is no error; its last value counts, here and for the three below.
    verb.add_option("--name", about.name, "the mod's name")->type_name("NAME")->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    verb.add_option("--version", about.version, "the mod's version")->type_name("V")->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    verb.add_option("--author", about.author, "who made it")->type_name("A")->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    verb.add_option("--description", about.description, "what it changes")
        ->type_name("TEXT")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

}  // namespace tharn::cli
