// SPDX-License-Identifier: MIT
// The one line that tharn writes for a command line it cannot use, after
// "tharn: " and before the usage.
#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace tharn::cli {

// The first word that the parse left over in the app: an unknown option,
// an argument too many, or an unknown noun or verb. Empty when there is
// none.
std::string LeftoverMessage(const CLI::App& app);

// The app a usage error is about, given the deepest app the parse reached:
// the first on the way down to it that left a word over, else that app.
// CLI11 goes on past a word it does not know, so "tharn text export ..."
// reaches export with "text" left over in tharn: the error is tharn's.
const CLI::App& UsageScope(const CLI::App& reached);

// The line under a usage error that says where the usage is: "See 'tharn
// help scene render'." for a verb, "See 'tharn help scene'." for a noun,
// "See 'tharn help'." for tharn itself.
std::string HelpPointer(const CLI::App& app);

// A parse error of CLI11 in tharn's words; app is the deepest app the
// parse reached.
std::string ParseErrorMessage(const CLI::ParseError& error, const CLI::App& app);

// An argument starting with "-" is never a file name unless it follows
// "--": CLI11 takes a lone "-" as an argument, so a verb refuses it here
// when it stands before "--". Empty when the verb's arguments are good.
std::string DashArgumentMessage(const CLI::App& verb, const std::vector<std::string>& arguments);

}  // namespace tharn::cli
