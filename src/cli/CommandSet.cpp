// SPDX-License-Identifier: MIT
#include "cli/CommandSet.h"

#include <memory>

#include "cli/HelpText.h"

namespace tharn::cli {

namespace {

// Every app lets unknown words through, so that tharn can name the first
// one itself ("unknown option '--shadows'"), and takes at most one
// subcommand, so that a later word that names a verb is an argument.
void Prepare(CLI::App& app) {
    app.allow_extras();
    app.require_subcommand(0, 1);
    app.set_help_flag("-h,--help", "print this help");
}

}  // namespace

CommandSet::CommandSet(CLI::App& tharn) : tharn_(tharn) {
    tharn_.name("tharn");
    tharn_.formatter(std::make_shared<TharnFormatter>());
    Prepare(tharn_);
    // Without flag override the option takes no value, so a form such as "--version=false" is
    // refused.
    version_ = tharn_.add_flag("--version")->description("print the version")->disable_flag_override();
    help_ = tharn_.add_subcommand("help", "print the help of tharn, of a noun or of a verb");
    Prepare(*help_);
    // CLI11 keeps a reference to help_words_ and fills it while parsing, so this object must stay
    // in place and outlive the parse.
    help_->add_option("COMMAND", help_words_, "the words of a command, for instance 'scene render'");
}

CLI::App& CommandSet::AddNoun(const std::string& name, const std::string& description) {
    CLI::App& noun = *tharn_.add_subcommand(name, description);
    Prepare(noun);
    return noun;
}

CLI::App& CommandSet::AddVerb(CLI::App& noun, const std::string& name, const std::string& description, VerbRun run) {
    CLI::App& verb = *noun.add_subcommand(name, description);
    Prepare(verb);
    // The app's address is the key. CLI11 holds its subcommands by pointer, so the address stays
    // the same when more are added.
    runs_.emplace(&verb, std::move(run));
    return verb;
}

CLI::App& CommandSet::AddCommand(const std::string& name, const std::string& description, VerbRun run) {
    // Passing tharn itself as the noun puts the command one level higher; LevelOf and CommandPath
    // allow for that.
    return AddVerb(tharn_, name, description, std::move(run));
}

const VerbRun* CommandSet::RunOf(const CLI::App& app) const {
    const auto found = runs_.find(&app);
    return found == runs_.end() ? nullptr : &found->second;
}

// The level follows from the depth below tharn: no parent is tharn, two or more steps down is a
// verb. One step down, an app with subcommands is a noun, parsed or not, so a noun counts as a
// verb until its first verb is added.
CommandLevel LevelOf(const CLI::App& app) {
    const CLI::App* parent = app.get_parent();
    if (parent == nullptr) return CommandLevel::kTharn;
    if (parent->get_parent() != nullptr) return CommandLevel::kVerb;
    // Has to come before the test for subcommands: help has none and would otherwise be taken for
    // a verb.
    if (app.get_name() == "help") return CommandLevel::kHelp;
    // A noun has verbs; a command right below tharn has none.
    return app.get_subcommands([](const CLI::App*) { return true; }).empty() ? CommandLevel::kVerb
                                                                               : CommandLevel::kNoun;
}

std::string CommandPath(const CLI::App& app) {
    switch (LevelOf(app)) {
        case CommandLevel::kTharn: return "";
        case CommandLevel::kVerb:
            // A command right below tharn has no noun to put in front; tharn's own name is left
            // out of the path.
            if (app.get_parent()->get_parent() == nullptr) return app.get_name();
            return app.get_parent()->get_name() + " " + app.get_name();
        default: return app.get_name();
    }
}

const CLI::App& DeepestParsed(const CLI::App& tharn) {
    const CLI::App* app = &tharn;
    for (;;) {
        // Follows the parsed subcommands downwards until an app has none. For "scene render" it
        // goes from tharn to scene to render. Prepare allows one subcommand per app, so the front
        // one is the choice.
        const std::vector<const CLI::App*> chosen = app->get_subcommands([](const CLI::App* sub) { return sub->parsed(); });
        if (chosen.empty()) return *app;
        app = chosen.front();
    }
}

}  // namespace tharn::cli
