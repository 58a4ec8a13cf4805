// SPDX-License-Identifier: MIT
// tharn's command line as a whole: every noun's verbs, the help and the
// version, the usage errors, and the run of the chosen verb.
#pragma once

#include <string>
#include <vector>

#include "cli/CommandSet.h"

namespace tharn::cli {

// Registers the verbs of every noun: one call per noun file.
void AddEveryNoun(CommandSet& commands);

// Parses the arguments (without the program's name) and runs the verb they
// name. Help and the version go to standard output with status 0; a command
// line that cannot be used gives one line "tharn: MESSAGE" and one that says
// where the help of the command is ("See 'tharn help scene render'.") on
// standard error, status kUsageError. Otherwise
// the verb's status; its checked failures pass through to the caller.
int RunTharn(const std::vector<std::string>& arguments);

}  // namespace tharn::cli
