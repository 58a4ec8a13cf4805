// SPDX-License-Identifier: MIT
// tharn's help texts, made from the CLI11 description of each command: the
// same options that the parser knows, so the two cannot drift apart.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

namespace tharn::cli {

// The help of any app of tharn's command line, by its level: tharn's own
// (every verb of every noun), a noun's (its verbs) or a verb's (its
// arguments and options).
std::string HelpOf(const CLI::App& app);

// "tharn scene render FILE OUT.bmp|OUT.png [--rails] ...", wrapped at 79
// columns under the first argument. An argument that may be left out and an
// option that is not needed stand in brackets ("[PATTERN...]", "[-q]");
// needed options without ("-o MOD.thmod"), and those of which the run needs
// one as a choice ("(-o OUTDIR | --in-place)").
std::string VerbSynopsis(const CLI::App& verb);

// Marks options of which the verb's run needs one: the run checks them
// itself, to say in its refusal what to give and why, and the synopsis
// shows them as needed. A verb has at most one such set.
void MarkOneNeeded(std::initializer_list<CLI::Option*> options);

// Whether an argument may be left out: a list that takes no word or more.
bool MayBeLeftOut(const CLI::Option& argument);

// The text in lines of at most width columns, each starting with indent
// spaces; words longer than a line stand alone.
std::string Wrapped(std::string_view text, std::size_t indent, std::size_t width);

// Makes CLI11's own help printing give the texts above.
class TharnFormatter : public CLI::FormatterBase {
public:
    std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const override { return HelpOf(*app); }
};

}  // namespace tharn::cli
