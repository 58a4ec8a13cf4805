// SPDX-License-Identifier: MIT
#include "cli/Tharn.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

#include "cli/DiffCommand.h"
#include "cli/ExportCommands.h"
#include "cli/GameCommands.h"
#include "cli/TextCommands.h"
#include "cli/HagCommands.h"
#include "cli/HelpText.h"
#include "cli/ModCommands.h"
#include "cli/SceneCommands.h"
#include "cli/UsageMessages.h"
#include "common/Console.h"
#include "common/Platform.h"

namespace tharn::cli {

namespace {

// The error and where its help is, not the help itself: the one line that
// matters would scroll away above it. Standard error is the last place to
// report anything, so its failures are not reported.
int UsageFailure(const std::string& message, const CLI::App& app) {
    std::fflush(stdout);
    const std::string text = ConsoleText("tharn: " + message + "\n" + HelpPointer(app) + "\n");
    std::fwrite(text.data(), 1, text.size(), stderr);
    return kUsageError;
}

// Help texts end with a line break, which WriteLine adds.
int PrintHelp(const CLI::App& app) {
    std::string help = HelpOf(app);
    if (!help.empty() && help.back() == '\n') help.pop_back();
    WriteLine(ConsoleText(help));
    return 0;
}

const CLI::App* SubcommandNamed(const CLI::App& app, const std::string& name) {
    // With a filter CLI11 looks through every registered subcommand; without one it would give
    // just those the command line used.
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
        if (sub->get_name() == name) return sub;
    return nullptr;
}

// "tharn help WORDS": the help of the command the words name.
int HelpCommand(const CommandSet& commands) {
    const CLI::App* app = &commands.Tharn();
    // Each word goes one level down, so "scene check" passes the noun and ends at the verb. With
    // no words the loop is skipped and tharn's own help is printed.
    for (const std::string& word : commands.HelpWords()) {
        // Nothing lies below a verb, so a further word after one is unknown. The help command
        // itself is refused in the same way.
        const CLI::App* sub = LevelOf(*app) == CommandLevel::kVerb ? nullptr : SubcommandNamed(*app, word);
        if (sub == nullptr || LevelOf(*sub) == CommandLevel::kHelp) {
            // The message repeats the words accepted so far before the one that failed, and the
            // usage shown is that of the last level found.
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
        // Two verbs are joined by "or" without a comma, and a single one stands alone.
        if (i > 0) list += i + 1 == verbs.size() ? " or " : ", ";
        list += verbs[i]->get_name();
    }
    return list;
}

int RunVerb(const CommandSet& commands, const CLI::App& verb, const std::vector<std::string>& arguments) {
    // This needs the results of a finished parse and has to come before the run, which would
    // otherwise take "-" as a file name.
    if (const std::string refusal = DashArgumentMessage(verb, arguments); !refusal.empty())
        return UsageFailure(refusal, verb);
    // Option values such as those of --pointer and --scale are converted inside the run, so their
    // UsageError surfaces here, where it gets this verb's usage text. Other exceptions pass
    // through.
    try {
        return (*commands.RunOf(verb))();
    } catch (const UsageError& error) {
        return UsageFailure(error.message, verb);
    }
}

// Each noun's file and the names of what it registers below tharn, in the
// order of tharn's help.
struct NounFile {
    std::string_view names[2];
    void (*add)(CommandSet&);
};

constexpr NounFile kNounFiles[] = {
    {{"scene"}, AddSceneCommands},
    {{"hag"}, AddHagCommands},
    {{"game"}, AddGameCommands},
    {{"export", "import"}, AddExportCommands},
    {{"mod"}, AddModCommands},
    {{"text"}, AddTextCommands},
    {{"diff"}, AddDiffCommands},
};

bool NamesAnyOf(const NounFile& file, const std::vector<std::string>& words) {
    for (std::string_view name : file.names) {
        if (!name.empty() && std::find(words.begin(), words.end(), name) != words.end()) return true;
    }
    return false;
}

// Which nouns a parse is given: every one, or only those the words name.
enum class NounChoice { kEvery, kNamedByTheWords };

// Parses the arguments over the chosen nouns and runs the verb they name.
// A parse can only enter a noun that one of its words names, so the nouns
// left out change nothing below tharn; but tharn's own help, and a usage
// failure that ends at tharn or at its help command, list every noun. With
// kNamedByTheWords such an outcome gives nullopt before anything is printed
// or run, for the caller to parse again over every noun.
std::optional<int> ParseAndRun(const std::vector<std::string>& arguments, NounChoice choice) {
    CLI::App tharn;
    // "/x/room.def" is a path on every system; CLI11 would read it as an
    // option on Windows. Set before the nouns, which inherit it.
    tharn.allow_windows_style_options(false);
    CommandSet commands(tharn);
    for (const NounFile& file : kNounFiles) {
        if (choice == NounChoice::kEvery || NamesAnyOf(file, arguments)) file.add(commands);
    }
    const auto needs_every_noun = [choice](const CLI::App& reached) {
        const CommandLevel level = LevelOf(reached);
        return choice == NounChoice::kNamedByTheWords && (level == CommandLevel::kTharn || level == CommandLevel::kHelp);
    };
    // CLI11 takes the words last first.
    std::vector<std::string> words(arguments.rbegin(), arguments.rend());
    try {
        tharn.parse(words);
    } catch (const CLI::CallForHelp&) {
        const CLI::App& reached = DeepestParsed(tharn);
        if (needs_every_noun(reached)) return std::nullopt;
        return PrintHelp(reached);
    } catch (const CLI::ParseError& error) {
        const CLI::App& reached = UsageScope(DeepestParsed(tharn));
        if (needs_every_noun(reached)) return std::nullopt;
        return UsageFailure(ParseErrorMessage(error, reached), reached);
    }
    const CLI::App& reached = UsageScope(DeepestParsed(tharn));
    const std::string leftover = LeftoverMessage(reached);
    if (leftover.empty() && commands.VersionFlag().count() > 0) {
        WriteLine("tharn " THARN_VERSION);
        return 0;
    }
    if (needs_every_noun(reached)) return std::nullopt;
    if (!leftover.empty()) return UsageFailure(leftover, reached);
    switch (LevelOf(reached)) {
        case CommandLevel::kTharn: return UsageFailure("no command given", reached);
        case CommandLevel::kHelp: return HelpCommand(commands);
        case CommandLevel::kNoun:
            return UsageFailure("'" + reached.get_name() + "' needs a verb: " + VerbList(reached), reached);
        case CommandLevel::kVerb: break;
    }
    return RunVerb(commands, reached, arguments);
}

}  // namespace

void AddEveryNoun(CommandSet& commands) {
    for (const NounFile& file : kNounFiles) file.add(commands);
}

std::vector<std::string_view> NounFileNames() {
    std::vector<std::string_view> names;
    for (const NounFile& file : kNounFiles) {
        for (std::string_view name : file.names)
            if (!name.empty()) names.push_back(name);
    }
    return names;
}

int RunTharn(const std::vector<std::string>& arguments) {
    // Building every noun's verbs takes longer than most small runs: build
    // only the nouns the command line names, and all of them when the
    // outcome needs them.
    // Windows' "/?" asks for the help of the command before it, as --help.
    std::vector<std::string> words = arguments;
    for (std::string& word : words) {
        if (word == "--") break;
        if (platform::IsHelpRequest(word)) word = "--help";
    }
    if (const std::optional<int> status = ParseAndRun(words, NounChoice::kNamedByTheWords)) return *status;
    return *ParseAndRun(words, NounChoice::kEvery);
}

}  // namespace tharn::cli
