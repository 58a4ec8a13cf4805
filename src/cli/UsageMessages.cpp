// SPDX-License-Identifier: MIT
#include "cli/UsageMessages.h"

#include <algorithm>

#include "cli/CommandSet.h"
#include "cli/HelpText.h"

namespace tharn::cli {

namespace {

// Words the complaint about a command line from what CLI11 leaves behind: the words it did not
// know, how often each option was given and the error it threw. UsageScope picks the app on the
// path that the error belongs to, and LeftoverMessage or ParseErrorMessage then gives the text for
// that app, with HelpPointer naming its help. DashArgumentMessage is for a verb whose parse
// succeeded and must be asked before the verb runs. Nothing here prints or keeps state.
constexpr const char* kSeparator = "--";

std::string Quoted(const std::string& word) { return "'" + word + "'"; }

std::vector<const CLI::Option*> Arguments(const CLI::App& verb) {
    return verb.get_options([](const CLI::Option* option) { return !option->nonpositional(); });
}

// "FILE", "FILE and OUT", "A, B and C".
std::string ListOf(const std::vector<std::string>& words) {
    std::string list;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) list += i + 1 == words.size() ? " and " : ", ";
        list += words[i];
    }
    return list;
}

// The arguments that cannot be left out, as the synopsis names them.
std::string ListOfArguments(const CLI::App& verb) {
    std::vector<std::string> names;
    for (const CLI::Option* argument : Arguments(verb)) {
        if (MayBeLeftOut(*argument)) continue;
        // The option text is empty unless the verb set one; the argument's own name then stands
        // in.
        names.push_back(argument->get_option_text().empty() ? argument->get_name() : argument->get_option_text());
    }
    return ListOf(names);
}

// Counts values, not mentions: an option that needs two values and got one is missing, as 1 < 2. A
// required flag expects 0 items, so without the max of 1 it would never count as missing.
bool IsMissing(const CLI::Option& option) {
    return option.get_required() && static_cast<int>(option.count()) < std::max(1, option.get_items_expected_min());
}

// "--output" for an option with a long name, else "-o".
std::string OptionName(const CLI::Option& option) {
    // Needs an option with a dashed name, since front() of an empty list is undefined; the callers
    // pass only nonpositional options.
    return option.get_lnames().empty() ? "-" + option.get_snames().front() : "--" + option.get_lnames().front();
}

// "-o MOD.thmod", "-o DIR and --mod MOD.thmod": the needed options not given.
std::string ListOfMissingOptions(const CLI::App& verb) {
    std::vector<std::string> missing;
    for (const CLI::Option* option : verb.get_options([](const CLI::Option* o) { return o->nonpositional(); })) {
        if (!IsMissing(*option)) continue;
        // The short name wins here, the reverse of OptionName: an option with both -o and --output
        // is listed as "-o".
        const std::string name = option->get_snames().empty() ? OptionName(*option) : "-" + option->get_snames().front();
        // An option that takes at most 0 items is a flag and has no value to name after it.
        missing.push_back(option->get_items_expected_max() > 0 ? name + " " + option->get_type_name() : name);
    }
    return ListOf(missing);
}

// The option that a CLI11 message is about: CLI11 names it "--pointer: ...",
// "-o: ..." or "pointer ...".
const CLI::Option* OptionNamedIn(const CLI::App& app, const std::string& message) {
    // rfind from position 0 tests only the start of the message. The ":" or space after the name
    // keeps "--mod" from matching a message about "--model".
    for (const CLI::Option* option : app.get_options([](const CLI::Option* o) { return o->nonpositional(); })) {
        for (const std::string& name : option->get_lnames())
            if (message.rfind("--" + name + ":", 0) == 0 || message.rfind(name + " ", 0) == 0) return option;
        for (const std::string& name : option->get_snames())
            if (message.rfind("-" + name + ":", 0) == 0) return option;
    }
    return nullptr;
}

}  // namespace

// Looks only at the words left over in this app, not in its subcommands, which is what lets
// UsageScope ask each level in turn.
std::string LeftoverMessage(const CLI::App& app) {
    for (const std::string& word : app.remaining()) {
        if (word == kSeparator) continue;
        // A lone "-" has size 1 and falls through, to be reported as a command or an argument and
        // not as an option.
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

const CLI::App& UsageScope(const CLI::App& reached) {
    std::vector<const CLI::App*> path;
    // Collected from the deepest app up to tharn, then walked in reverse, so the outermost level
    // with a leftover word wins.
    for (const CLI::App* app = &reached; app != nullptr; app = app->get_parent()) path.push_back(app);
    for (auto app = path.rbegin(); app != path.rend(); ++app)
        if (!LeftoverMessage(**app).empty()) return **app;
    return reached;
}

std::string HelpPointer(const CLI::App& app) {
    // The help command has no help of its own: HelpCommand refuses its name, so the pointer must
    // be the plain "tharn help".
    const std::string path = LevelOf(app) == CommandLevel::kHelp ? "" : CommandPath(app);
    return "See 'tharn help" + (path.empty() ? "" : " " + path) + "'.";
}

// Goes from the most telling cause to the least: a leftover word, missing arguments, missing
// options, an option with the wrong number of values. What fits none of these keeps CLI11's own
// text.
std::string ParseErrorMessage(const CLI::ParseError& error, const CLI::App& app) {
    // A word the parse did not know explains the rest: "--rails" in place
    // of OUT is an unknown option, not a missing OUT.
    if (std::string leftover = LeftoverMessage(app); !leftover.empty()) return leftover;
    const std::string message = error.what();
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr && LevelOf(app) == CommandLevel::kVerb) {
        // The arguments first: an option that is missing too is told once
        // they stand.
        for (const CLI::Option* argument : Arguments(app))
            if (IsMissing(*argument)) return Quoted(CommandPath(app)) + " needs " + ListOfArguments(app);
        if (const std::string options = ListOfMissingOptions(app); !options.empty())
            return Quoted(CommandPath(app)) + " needs " + options;
    }
    // Positional arguments are not searched by OptionNamedIn, so a mismatch in one of them falls
    // through to CLI11's text.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        if (const CLI::Option* option = OptionNamedIn(app, message)) {
            const std::string name = OptionName(*option);
            return option->get_items_expected_max() > 0 ? name + " needs " + option->get_type_name()
                                                        : name + " takes no value";
        }
    }
    return message;
}

std::string DashArgumentMessage(const CLI::App& verb, const std::vector<std::string>& arguments) {
    const auto dash = std::find(arguments.begin(), arguments.end(), "-");
    const auto separator = std::find(arguments.begin(), arguments.end(), kSeparator);
    // Without "--" the separator is end(), which is never before the dash, so the check goes on.
    // For "-- -" it comes first and the "-" is accepted as a name.
    if (dash == arguments.end() || separator < dash) return "";
    // The "-" may also be the value of an option, so finding it among the words is not enough: an
    // argument must hold it.
    for (const CLI::Option* argument : Arguments(verb)) {
        const std::vector<std::string>& results = argument->results();
        if (std::find(results.begin(), results.end(), "-") != results.end())
            return "'-' is not a file name here; for a file named '-', write ./- or put -- before it";
    }
    return "";
}

}  // namespace tharn::cli
