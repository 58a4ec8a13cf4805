// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace tharn {

// Runs a program's body and turns a checked failure that leaves it into the
// report of a console program: standard output flushed, one line
// "program: file: reason" on standard error, exit status 1. Otherwise the
// body's status is returned, after standard output has been flushed.
int RunProgram(const char* program, const std::function<int()>& body);

}  // namespace tharn
