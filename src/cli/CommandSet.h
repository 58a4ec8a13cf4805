// SPDX-License-Identifier: MIT
// The frame every noun's file registers its verbs in: tharn's command line
// is one CLI11 app with a subcommand per noun and, below it, one per verb.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <CLI/CLI.hpp>

namespace tharn::cli {

// The exit status for a command line that cannot be used.
inline constexpr int kUsageError = 64;

// Thrown by a verb whose arguments parse but cannot be used; tharn writes
// "tharn: MESSAGE" and where the verb's help is on standard error and
// exits with kUsageError.
struct UsageError {
    std::string message;
};

// Runs a verb once its command line has parsed; returns the exit status.
using VerbRun = std::function<int()>;

class CommandSet {
public:
    // Makes tharn's own options (--help, --version) and the help command.
    explicit CommandSet(CLI::App& tharn);
    CommandSet(const CommandSet&) = delete;
    CommandSet& operator=(const CommandSet&) = delete;

    CLI::App& Tharn() { return tharn_; }
    const CLI::App& Tharn() const { return tharn_; }
    CLI::Option& VersionFlag() { return *version_; }
    CLI::App& HelpCommand() { return *help_; }
    const std::vector<std::string>& HelpWords() const { return help_words_; }

    // A noun such as "scene", whose description says what it works on.
    CLI::App& AddNoun(const std::string& name, const std::string& description);
    // A verb of the noun; the caller adds its arguments and options to the
    // app it gets, and run reads them.
    CLI::App& AddVerb(CLI::App& noun, const std::string& name, const std::string& description, VerbRun run);
    // A command of its own right below tharn, without a noun ("tharn export
    // FILE..."): a verb whose path is its name alone.
    CLI::App& AddCommand(const std::string& name, const std::string& description, VerbRun run);

    // The run of a verb's app, or null for any other app.
    const VerbRun* RunOf(const CLI::App& app) const;

private:
    CLI::App& tharn_;
    CLI::Option* version_;
    CLI::App* help_;
    std::vector<std::string> help_words_;
    std::map<const CLI::App*, VerbRun> runs_;
};

// What an app of tharn's command line is.
enum class CommandLevel { kTharn, kHelp, kNoun, kVerb };
CommandLevel LevelOf(const CLI::App& app);

// "scene render" for a verb, "export" for a command without a noun, "scene"
// for a noun, "" for tharn itself.
std::string CommandPath(const CLI::App& app);

// The subcommand that a parse reached last: a verb, a noun, the help
// command or tharn itself. It works after a failed parse too.
const CLI::App& DeepestParsed(const CLI::App& tharn);

}  // namespace tharn::cli
