// SPDX-License-Identifier: MIT
#include <cstdio>
#include <string>
#include <vector>

#include "cli/SceneCommands.h"
#include "common/ProgramMain.h"
#include "common/RunInputs.h"

namespace {

using tharn::cli::kUsageError;

struct Command {
    const char* name;  // the words after "tharn"
    const char* usage;
    int (*run)(const std::vector<std::string>&);
};

const Command kCommands[] = {
    {"scene check",
     "tharn scene check FILE\n"
     "    Reads the scene definition FILE and prints the parser's diagnostics.\n"
     "    Exit status: 0 read, 2 not a valid scene, 3 cannot be opened, 1 error.\n",
     tharn::cli::SceneCheck},
    {"scene export",
     "tharn scene export FILE\n"
     "    Reads FILE into the viewer's initial scene and writes the scene text\n"
     "    with CR LF line ends to standard output. Exit status as check.\n",
     tharn::cli::SceneExport},
    {"scene render",
     "tharn scene render FILE OUT.bmp [--rails] [--hotspots] [--facings] [--feet]\n"
     "                   [--pointer X,Y] [--active-hotspots] [--active-facings]\n"
     "                   [--active-feet]\n"
     "    Draws the scene over its background as the viewer does and writes a\n"
     "    24-bit BMP. With --pointer, also prints the status text.\n",
     tharn::cli::SceneRender},
};

void PrintUsage(std::FILE* stream) {
    std::fputs("Usage: tharn COMMAND [ARGUMENTS]\n"
               "       tharn --help | --version | help COMMAND\n\nCommands:\n",
               stream);
    for (const Command& command : kCommands) std::fprintf(stream, "\n%s", command.usage);
}

int UsageFailure(const std::string& message, const char* usage) {
    std::fflush(stdout);
    std::fprintf(stderr, "tharn: %s\n", message.c_str());
    if (usage != nullptr) std::fputs(usage, stderr);
    else PrintUsage(stderr);
    return kUsageError;
}

// The command whose words begin the arguments, and how many words it took.
const Command* FindCommand(const std::vector<std::string>& words, std::size_t& used) {
    for (const Command& command : kCommands) {
        std::string name = command.name;
        std::size_t space = name.find(' ');
        if (words.size() >= 2 && words[0] == name.substr(0, space) && words[1] == name.substr(space + 1)) {
            used = 2;
            return &command;
        }
    }
    return nullptr;
}

int Dispatch(const std::vector<std::string>& words) {
    if (words.empty()) return UsageFailure("no command given", nullptr);
    if (words[0] == "--help" || words[0] == "-h") {
        PrintUsage(stdout);
        return 0;
    }
    if (words[0] == "--version") {
        std::printf("tharn %s\n", THARN_VERSION);
        return 0;
    }
    if (words[0] == "help") {
        if (words.size() == 1) {
            PrintUsage(stdout);
            return 0;
        }
        std::size_t used = 0;
        std::vector<std::string> rest(words.begin() + 1, words.end());
        const Command* command = FindCommand(rest, used);
        if (command == nullptr || rest.size() != used) return UsageFailure("unknown command '" + rest[0] + "'", nullptr);
        std::fputs(command->usage, stdout);
        return 0;
    }
    std::size_t used = 0;
    const Command* command = FindCommand(words, used);
    if (command == nullptr) {
        std::string name = words[0] + (words.size() > 1 ? " " + words[1] : "");
        return UsageFailure("unknown command '" + name + "'", nullptr);
    }
    std::vector<std::string> arguments(words.begin() + static_cast<long>(used), words.end());
    try {
        return command->run(arguments);
    } catch (const tharn::cli::UsageError& error) {
        return UsageFailure(error.message, command->usage);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    // A command reads its files before it writes: none of them may be replaced.
    tharn::KeepClosedInputs();
    return tharn::RunProgram("tharn", [&] { return Dispatch(words); });
}
