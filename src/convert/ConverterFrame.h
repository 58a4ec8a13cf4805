// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "common/Input.h"

namespace tharn {

// What one console converter plugs into the frame. The frame opens each
// match, calls CheckHeader on the freshly opened input and, when it passes,
// Convert; state found by the header check (the header itself) lives in the
// converter object between the two calls.
class Converter {
public:
    virtual ~Converter() = default;
    // Reads the header from the start of the input; false for a file that is
    // not of the converter's format (also when it is too short).
    virtual bool CheckHeader(Input& input) = 0;
    // The text written after the path for a file that fails CheckHeader,
    // such as " is not a valid TT file.".
    virtual const char* InvalidFileMessage() const = 0;
    // Converts the checked file; writes its own lines and output files.
    virtual void Convert(Input& input, const std::string& path) = 0;
};

// The whole program: the argument count, ConvertMatches, the report of a
// checked failure ("program: file: reason" on standard error, exit status 1).
int ConverterMain(const char* program, Converter& converter, int argc, char** argv);

// The run over one argument, which may hold '*' and '?' in its last component.
void ConvertMatches(const std::string& argument, Converter& converter);

// The full path of the file without its last extension: the base of the
// converters' output names.
std::string StripExtension(const std::string& path);

}  // namespace tharn
