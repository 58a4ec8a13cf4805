// SPDX-License-Identifier: MIT
#include "cli/HelpText.h"

#include "cli/CommandSet.h"

namespace tharn::cli {

namespace {

// Builds tharn's help texts by walking CLI11's description of a command. HelpOf picks the text by
// the app's level, and the verb, noun and top-level texts all go through VerbBlock, so a verb's
// entry reads the same in each. Synopses are wrapped word by word under their first argument,
// while descriptions and tables go through Wrapped. MarkOneNeeded stores its mark in the option's
// group and VerbSynopsis reads it back, so the marking has to come before the help is asked for.
constexpr std::size_t kLineWidth = 79;
constexpr std::size_t kDescriptionIndent = 4;
constexpr std::size_t kTableIndent = 2;
constexpr std::size_t kTableColumn = 22;  // where an argument's or option's description starts

constexpr const char* kTharnUsage =
    "Usage: tharn COMMAND [ARGUMENTS]\n"
    "       tharn --help | --version | help COMMAND\n";
constexpr const char* kMoreHelp = "Each noun lists its verbs (tharn help NOUN), and each verb its options\n"
                                  "(tharn help NOUN VERB, or tharn NOUN VERB --help).\n";

bool IsHelpOption(const CLI::App& app, const CLI::Option& option) { return &option == app.get_help_ptr(); }

// How an argument stands in a synopsis: its display text, else its name.
std::string ArgumentText(const CLI::Option& argument) {
    return argument.get_option_text().empty() ? argument.get_name() : argument.get_option_text();
}

// CLI11 expects no items for a flag, so a flag such as --quiet is shown without a value name.
bool TakesValue(const CLI::Option& option) { return option.get_items_expected_max() > 0; }

// CLI11's group of an option names the part of a help it is listed in; tharn
// lists every option in one table, so the group is free to mark the options
// of which the run needs one.
constexpr const char* kOneNeededGroup = "one needed";

bool IsOneNeeded(const CLI::Option& option) { return option.get_group() == kOneNeededGroup; }

// A needed option stands in a synopsis by one name, without brackets, as a
// user types it: "-o DIR" for "-o, --output DIR".
std::string NeededOptionText(const CLI::Option& option) {
    // The short name is preferred. An option without one must have a long name, since front() of
    // an empty list is undefined; Options lets through only options that have one or the other.
    std::string text = option.get_snames().empty() ? "--" + option.get_lnames().front() : "-" + option.get_snames().front();
    if (TakesValue(option)) text += " " + option.get_type_name();
    return text;
}

// "--pointer X,Y", "-h, --help".
std::string OptionText(const CLI::Option& option) {
    std::string text;
    for (const std::string& name : option.get_snames()) text += "-" + name + ", ";
    for (const std::string& name : option.get_lnames()) text += "--" + name + ", ";
    // Drops the ", " after the last name: "-q, --quiet, " becomes "-q, --quiet". At least one name
    // is needed, or the subtraction would wrap around.
    text.resize(text.size() - 2);
    if (TakesValue(option)) text += " " + option.get_type_name();
    return text;
}

std::vector<const CLI::Option*> Arguments(const CLI::App& verb) {
    return verb.get_options([](const CLI::Option* option) { return !option->nonpositional(); });
}

std::vector<const CLI::Option*> Options(const CLI::App& verb) {
    return verb.get_options([](const CLI::Option* option) { return option->nonpositional(); });
}

// The nouns and the commands without a noun, in the order they were added.
std::vector<const CLI::App*> Commands(const CLI::App& tharn) {
    // The help command itself is left out of the list.
    return tharn.get_subcommands([](const CLI::App* sub) { return LevelOf(*sub) != CommandLevel::kHelp; });
}

// In the order they were added.
std::vector<const CLI::App*> Verbs(const CLI::App& noun) {
    // The filter accepts all on purpose: without a filter CLI11 returns only the subcommands
    // parsed in this run, not those defined.
    return noun.get_subcommands([](const CLI::App*) { return true; });
}

// One row of an argument or option table.
std::string TableRow(const std::string& left, const std::string& description) {
    std::string row(kTableIndent, ' ');
    row += left;
    // One column must stay free between the two parts. A left part of 19 characters fills 2 + 19 =
    // 21 columns and shares its row; one of 20 goes on a line of its own, with the description
    // below it.
    if (row.size() + 1 > kTableColumn) {
        row += "\n";
        return row + Wrapped(description, kTableColumn, kLineWidth);
    }
    if (description.empty()) return row + "\n";
    row.resize(kTableColumn, ' ');
    // Wrapped indents its first line as well; those 22 spaces are cut because the padded row
    // already fills them.
    return row + Wrapped(description, kTableColumn, kLineWidth).substr(kTableColumn);
}

// The synopsis and the description: a verb's entry in every list.
std::string VerbBlock(const CLI::App& verb) {
    return VerbSynopsis(verb) + Wrapped(verb.get_description(), kDescriptionIndent, kLineWidth);
}

std::string VerbHelp(const CLI::App& verb) {
    std::string text = VerbBlock(verb);
    const std::vector<const CLI::Option*> arguments = Arguments(verb);
    if (!arguments.empty()) {
        text += "\nArguments:\n";
        for (const CLI::Option* argument : arguments) text += TableRow(ArgumentText(*argument), argument->get_description());
    }
    text += "\nOptions:\n";
    for (const CLI::Option* option : Options(verb)) {
        // The help option is held back here and added after the loop, so it closes the table
        // wherever CLI11 keeps it.
        if (!IsHelpOption(verb, *option)) text += TableRow(OptionText(*option), option->get_description());
    }
    if (const CLI::Option* help = verb.get_help_ptr()) text += TableRow(OptionText(*help), help->get_description());
    return text;
}

std::string NounHelp(const CLI::App& noun) {
    std::string text = "Usage: tharn " + noun.get_name() + " VERB [ARGUMENTS]\n";
    text += Wrapped(noun.get_description(), kDescriptionIndent, kLineWidth);
    text += "\nVerbs:\n";
    for (const CLI::App* verb : Verbs(noun)) text += "\n" + VerbBlock(*verb);
    return text;
}

std::string TharnHelp(const CLI::App& tharn) {
    std::string text = kTharnUsage;
    text += "\nCommands:\n";
    for (const CLI::App* command : Commands(tharn)) {
        // A command without a noun is a verb itself and gets its block directly; a noun is
        // replaced by the blocks of its verbs.
        if (LevelOf(*command) == CommandLevel::kVerb) {
            text += "\n" + VerbBlock(*command);
            continue;
        }
        for (const CLI::App* verb : Verbs(*command)) text += "\n" + VerbBlock(*verb);
    }
    return text + "\n" + kMoreHelp;
}

}  // namespace

std::string HelpOf(const CLI::App& app) {
    switch (LevelOf(app)) {
        case CommandLevel::kVerb: return VerbHelp(app);
        case CommandLevel::kNoun: return NounHelp(app);
        case CommandLevel::kHelp:
        case CommandLevel::kTharn: break;
    }
    // The help command shares tharn's own text, so climb to the root app, the one without a
    // parent.
    const CLI::App* tharn = &app;
    while (tharn->get_parent() != nullptr) tharn = tharn->get_parent();
    return TharnHelp(*tharn);
}

void MarkOneNeeded(std::initializer_list<CLI::Option*> options) {
    // This replaces the option's former group, which no help text here prints.
    for (CLI::Option* option : options) option->group(kOneNeededGroup);
}

bool MayBeLeftOut(const CLI::Option& argument) {
    // Both tests are needed: HASHFILE of `tharn mod apply` is not required as far as CLI11 knows,
    // yet it takes one word, so it is shown without brackets.
    return !argument.get_required() && argument.get_items_expected_min() == 0;
}

std::string VerbSynopsis(const CLI::App& verb) {
    // The length of this head is also the indent of the following lines.
    const std::string head = "tharn " + CommandPath(verb) + " ";
    std::vector<std::string> words;
    for (const CLI::Option* argument : Arguments(verb))
        words.push_back(MayBeLeftOut(*argument) ? "[" + ArgumentText(*argument) + "]" : ArgumentText(*argument));
    std::vector<std::string> choice;
    std::size_t choice_at = 0;  // where the choice stands among the words
    for (const CLI::Option* option : Options(verb)) {
        if (IsHelpOption(verb, *option)) continue;
        if (IsOneNeeded(*option)) {
            // The whole choice stands where its first option was added, even when other options
            // were added between its members.
            if (choice.empty()) choice_at = words.size();
            choice.push_back(NeededOptionText(*option));
        } else {
            words.push_back(option->get_required() ? NeededOptionText(*option) : "[" + OptionText(*option) + "]");
        }
    }
    if (!choice.empty()) {
        std::string text = choice.front();
        for (std::size_t i = 1; i < choice.size(); ++i) text += " | " + choice[i];
        // The choice becomes a single word, so a line break cannot split it. Parentheses come only
        // with two or more members: "(-o OUTDIR | --in-place)", but plain "--in-place" when it is
        // alone.
        words.insert(words.begin() + static_cast<std::ptrdiff_t>(choice_at), choice.size() > 1 ? "(" + text + ")" : text);
    }
    std::string text = head;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // A line as long as the head holds only the head or its indent, so the next word needs no
        // space before it. It is also placed there however long it is, which keeps an overlong
        // word from leaving an empty line.
        const bool first_on_line = text.size() - line_start == head.size();
        // The 1 is the space before the word; a line may fill exactly 79 columns.
        if (!first_on_line && text.size() - line_start + 1 + words[i].size() > kLineWidth) {
            text += "\n";
            line_start = text.size();
            text.append(head.size(), ' ');
        } else if (!first_on_line) {
            text += " ";
        }
        text += words[i];
    }
    return text + "\n";
}

// Breaks only at spaces and turns a run of them into one. The indent counts towards the width: at
// indent 22 and width 79 the words have 57 columns.
std::string Wrapped(std::string_view text, std::size_t indent, std::size_t width) {
    std::string result;
    std::size_t line_length = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t begin = text.find_first_not_of(' ', at);
        if (begin == std::string_view::npos) break;
        const std::size_t end = std::min(text.find(' ', begin), text.size());
        const std::string_view word = text.substr(begin, end - begin);
        // A line_length of 0 means that a new line is due, so a word too long for any line is
        // written without a second break.
        if (line_length > 0 && line_length + 1 + word.size() > width) {
            result += "\n";
            line_length = 0;
        }
        if (line_length == 0) {
            result.append(indent, ' ');
            line_length = indent;
        } else {
            result += " ";
            ++line_length;
        }
        result += word;
        line_length += word.size();
        at = end;
    }
    // Empty text, or text of spaces only, gives an empty string without a newline, so a missing
    // description adds no blank line.
    return result.empty() ? result : result + "\n";
}

}  // namespace tharn::cli
