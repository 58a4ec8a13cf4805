// SPDX-License-Identifier: MIT
// tharn's help texts, made from the CLI11 description of each command: the
// same options that the parser knows, so the two cannot drift apart.
#pragma once

#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

namespace tharn::cli {

// The help of any app of tharn's command line, by its level: tharn's own
// (every verb of every noun), a noun's (its verbs) or a verb's (its
// arguments and options).
std::string HelpOf(const CLI::App& app);

// "tharn scene render FILE OUT.bmp|OUT.png [--rails] ...", wrapped at 79
// columns under the first argument.
std::string VerbSynopsis(const CLI::App& verb);

// The text in lines of at most width columns, each starting with indent
// spaces; words longer than a line stand alone.
std::string Wrapped(std::string_view text, std::size_t indent, std::size_t width);

// Makes CLI11's own help printing give the texts above.
class TharnFormatter : public CLI::FormatterBase {
public:
    std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const override { return HelpOf(*app); }
};

}  // namespace tharn::cli
