// SPDX-License-Identifier: MIT
#include "convert/ConverterFrame.h"

#include <memory>

#include "common/Console.h"
#include "common/DirectorySearch.h"
#include "common/FileInput.h"
#include "common/FullPath.h"
#include "common/PathSeparators.h"
#include "common/Platform.h"
#include "common/ProgramMain.h"

namespace tharn {

namespace {

constexpr const char* kIncorrectParameterCount = "Incorrect number of parameters.";
constexpr const char* kNotFound = " not found";
constexpr const char* kNotAccessible = " not accessible";

// Opens the input read-only; null when it cannot be opened, which the caller
// reports by hand. POSIX has no mode that keeps other writers out, so none
// is asked for.
std::unique_ptr<FileInput> OpenInput(const std::string& path) { return FileInput::Open(path); }

// The argument up to and including its last separator, empty when it has
// none.
std::string DirectoryPart(const std::string& argument) {
    std::size_t slash = LastSeparator(argument);
    return slash == std::string::npos ? std::string() : argument.substr(0, slash + 1);
}

void ConvertOneMatch(const std::string& path, Converter& converter) {
    std::unique_ptr<FileInput> input = OpenInput(path);
    if (!input) {
        WriteLine(path + kNotAccessible);
        return;
    }
    if (converter.CheckHeader(*input))
        converter.Convert(*input, path);
    else
        WriteLine(path + converter.InvalidFileMessage());
    input->Close();
}

}  // namespace

int ConverterMain(const char* program, Converter& converter, int argc, char** argv) {
    const std::vector<std::string> arguments = platform::ProgramArguments(argc, argv);
    return RunProgram(program, [&] {
        if (arguments.size() == 1)
            ConvertMatches(arguments[0], converter);
        else
            WriteLine(kIncorrectParameterCount);
        return 0;
    });
}

void ConvertMatches(const std::string& argument, Converter& converter) {
    std::string directory = DirectoryPart(argument);
    std::string pattern = argument.substr(directory.size());
    std::vector<std::string> matches = FindMatchingFiles(directory, pattern);
    if (matches.empty()) {
        WriteLine(argument + kNotFound);
        return;
    }
    for (const std::string& name : matches) ConvertOneMatch(directory + name, converter);
}

std::string StripExtension(const std::string& path) {
    std::string full = FullPath(path);
    std::size_t dot = full.rfind('.');
    // A separator after the last dot means the dot belongs to a directory's
    // name.
    if (dot == std::string::npos || NextSeparator(full, dot) != std::string::npos) return full;
    return full.substr(0, dot);
}

}  // namespace tharn
