// SPDX-License-Identifier: MIT
#include "cli/UsageMessages.h"

#include <algorithm>

#include "cli/CommandSet.h"

namespace tharn::cli {

namespace {

constexpr const char* kSeparator = "--";

std::string Quoted(const std::string& word) { return "'" + word + "'"; }

// CLI11 keeps options in the order they were added, so the arguments are listed as the command
// line takes them.
std::vector<const CLI::Option*> Arguments(const CLI::App& verb) {
    return verb.get_options([](const CLI::Option* option) { return !option->nonpositional(); });
}

// "FILE", "FILE and OUT", "A, B and C".
std::string ListOfArguments(const CLI::App& verb) {
    std::string list;
    const std::vector<const CLI::Option*> arguments = Arguments(verb);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) list += i + 1 == arguments.size() ? " and " : ", ";
        // A text set at registration wins over the name: render's second argument is listed as
        // "OUT.bmp|OUT.png", not "OUT".
        list += arguments[i]->get_option_text().empty() ? arguments[i]->get_name() : arguments[i]->get_option_text();
    }
    return list;
}

// The option that a CLI11 message is about: CLI11 names it "--pointer: ..."
// or "pointer ...".
const CLI::Option* OptionNamedIn(const CLI::App& app, const std::string& message) {
    // The name must open the message and be followed by a colon or a blank. Without that end mark,
    // an option would also match messages about a longer name that begins with its own.
    for (const CLI::Option* option : app.get_options([](const CLI::Option* o) { return o->nonpositional(); })) {
        for (const std::string& name : option->get_lnames())
            if (message.rfind("--" + name + ":", 0) == 0 || message.rfind(name + " ", 0) == 0) return option;
    }
    return nullptr;
}

}  // namespace

// Only the first leftover word that is not "--" is reported; an empty result means that nothing
// was left over.
std::string LeftoverMessage(const CLI::App& app) {
    for (const std::string& word : app.remaining()) {
        if (word == kSeparator) continue;
        // A lone "-" is too short to count as an option, so it goes on to the switch as a command
        // or an argument.
        if (word.size() > 1 && word.front() == '-') return "unknown option " + Quoted(word);
        switch (LevelOf(app)) {
            case CommandLevel::kTharn: return "unknown command " + Quoted(word);
            case CommandLevel::kNoun: return "unknown command " + Quoted(app.get_name() + " " + word);
            case CommandLevel::kHelp:
            case CommandLevel::kVerb: return "unexpected argument " + Quoted(word);
        }
    }
    return "";
}

std::string ParseErrorMessage(const CLI::ParseError& error, const CLI::App& app) {
    // A word the parse did not know explains the rest: "--rails" in place
    // of OUT is an unknown option, not a missing OUT.
    if (std::string leftover = LeftoverMessage(app); !leftover.empty()) return leftover;
    const std::string message = error.what();
    // The message lists all of the verb's arguments, also those that were given. Above verb level
    // CLI11's own text is kept.
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr && LevelOf(app) == CommandLevel::kVerb)
        return Quoted(CommandPath(app)) + " needs " + ListOfArguments(app);
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        if (const CLI::Option* option = OptionNamedIn(app, message)) {
            const std::string name = "--" + option->get_lnames().front();
            // A flag expects no items, so "--rails=1" gives "--rails takes no value", while
            // "--pointer" without a value gives "--pointer needs X,Y".
            return option->get_items_expected_max() > 0 ? name + " needs " + option->get_type_name()
                                                        : name + " takes no value";
        }
    }
    return message;
}

// The typed words are needed beside the parsed results, because the results do not tell whether
// "--" stood before the "-".
std::string DashArgumentMessage(const CLI::App& verb, const std::vector<std::string>& arguments) {
    const auto dash = std::find(arguments.begin(), arguments.end(), "-");
    const auto separator = std::find(arguments.begin(), arguments.end(), kSeparator);
    // Without a "--", separator is end() and so never comes before dash; with one earlier in the
    // line, "-" is accepted as a file name.
    if (dash == arguments.end() || separator < dash) return "";
    // A "-" may also be the value of an option, so it is refused only when a positional argument
    // received it.
    for (const CLI::Option* argument : Arguments(verb)) {
        const std::vector<std::string>& results = argument->results();
        if (std::find(results.begin(), results.end(), "-") != results.end())
            return "'-' is not a file name here; for a file named '-', write ./- or put -- before it";
    }
    return "";
}

}  // namespace tharn::cli
