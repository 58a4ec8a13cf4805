// SPDX-License-Identifier: MIT
// tharn's command line as a whole: every noun's verbs, the help and the
// version, the usage errors, and the run of the chosen verb.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandSet.h"

namespace tharn::cli {

// Registers the verbs of every noun: one call per noun file.
void AddEveryNoun(CommandSet& commands);

// The names that the noun files register below tharn (nouns, and commands
// without a noun), in the order of tharn's help. A run builds only the
// nouns that its words name, so this list must hold every one of them.
std::vector<std::string_view> NounFileNames();

// Parses the arguments (without the program's name) and runs the verb they
// name. Help and the version go to standard output with status 0; a command
// line that cannot be used gives one line "tharn: MESSAGE" and one that says
// where the help of the command is ("See 'tharn help scene render'.") on
// standard error, status kUsageError. Otherwise
// the verb's status; its checked failures pass through to the caller.
// Only the nouns that the arguments name are built, unless the outcome
// lists every noun (tharn's help, a usage failure at tharn's level).
int RunTharn(const std::vector<std::string>& arguments);

}  // namespace tharn::cli
