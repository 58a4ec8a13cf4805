// SPDX-License-Identifier: MIT
#include "cli/Tharn.h"

#include <cstdio>

#include "cli/ExportCommands.h"
#include "cli/GameCommands.h"
#include "cli/HagCommands.h"
#include "cli/HelpText.h"
#include "cli/ModCommands.h"
#include "cli/SceneCommands.h"
#include "cli/UsageMessages.h"
#include "common/Console.h"

namespace tharn::cli {

namespace {

// The error and where its help is, not the help itself: the one line that
// matters would scroll away above it. Standard error is the last place to
// report anything, so its failures are not reported.
int UsageFailure(const std::string& message, const CLI::App& app) {
    std::fflush(stdout);
    std::fprintf(stderr, "tharn: %s\n%s\n", message.c_str(), HelpPointer(app).c_str());
    return kUsageError;
}

// Help texts end with a line break, which WriteLine adds.
int PrintHelp(const CLI::App& app) {
    std::string help = HelpOf(app);
    if (!help.empty() && help.back() == '\n') help.pop_back();
    WriteLine(help);
    return 0;
}

const CLI::App* SubcommandNamed(const CLI::App& app, const std::string& name) {
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
        if (sub->get_name() == name) return sub;
    return nullptr;
}

// "tharn help WORDS": the help of the command the words name.
int HelpCommand(const CommandSet& commands) {
    const CLI::App* app = &commands.Tharn();
    for (const std::string& word : commands.HelpWords()) {
        const CLI::App* sub = LevelOf(*app) == CommandLevel::kVerb ? nullptr : SubcommandNamed(*app, word);
        if (sub == nullptr || LevelOf(*sub) == CommandLevel::kHelp) {
            const std::string path = CommandPath(*app);
            return UsageFailure("unknown command '" + (path.empty() ? word : path + " " + word) + "'", *app);
        }
        app = sub;
    }
    return PrintHelp(*app);
}

// "check, export or render".
std::string VerbList(const CLI::App& noun) {
    const std::vector<const CLI::App*> verbs = noun.get_subcommands([](const CLI::App*) { return true; });
    std::string list;
    for (std::size_t i = 0; i < verbs.size(); ++i) {
        if (i > 0) list += i + 1 == verbs.size() ? " or " : ", ";
        list += verbs[i]->get_name();
    }
    return list;
}

int RunVerb(const CommandSet& commands, const CLI::App& verb, const std::vector<std::string>& arguments) {
    if (const std::string refusal = DashArgumentMessage(verb, arguments); !refusal.empty())
        return UsageFailure(refusal, verb);
    try {
        return (*commands.RunOf(verb))();
    } catch (const UsageError& error) {
        return UsageFailure(error.message, verb);
    }
}

}  // namespace

void AddEveryNoun(CommandSet& commands) {
    AddSceneCommands(commands);
    AddHagCommands(commands);
    AddGameCommands(commands);
    AddExportCommands(commands);
    AddModCommands(commands);
}

int RunTharn(const std::vector<std::string>& arguments) {
    CLI::App tharn;
    // "/x/room.def" is a path on every system; CLI11 would read it as an
    // option on Windows. Set before the nouns, which inherit it.
    tharn.allow_windows_style_options(false);
    CommandSet commands(tharn);
    AddEveryNoun(commands);
    // CLI11 takes the words last first.
    std::vector<std::string> words(arguments.rbegin(), arguments.rend());
    try {
        tharn.parse(words);
    } catch (const CLI::CallForHelp&) {
        return PrintHelp(DeepestParsed(tharn));
    } catch (const CLI::ParseError& error) {
        const CLI::App& reached = UsageScope(DeepestParsed(tharn));
        return UsageFailure(ParseErrorMessage(error, reached), reached);
    }
    const CLI::App& reached = UsageScope(DeepestParsed(tharn));
    if (const std::string leftover = LeftoverMessage(reached); !leftover.empty()) return UsageFailure(leftover, reached);
    if (commands.VersionFlag().count() > 0) {
        WriteLine("tharn " THARN_VERSION);
        return 0;
    }
    switch (LevelOf(reached)) {
        case CommandLevel::kTharn: return UsageFailure("no command given", reached);
        case CommandLevel::kHelp: return HelpCommand(commands);
        case CommandLevel::kNoun:
            return UsageFailure("'" + reached.get_name() + "' needs a verb: " + VerbList(reached), reached);
        case CommandLevel::kVerb: break;
    }
    return RunVerb(commands, reached, arguments);
}

}  // namespace tharn::cli
