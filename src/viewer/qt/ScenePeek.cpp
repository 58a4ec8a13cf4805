// SPDX-License-Identifier: MIT
// ScenePeek [FILE]: shows a scene definition file over its background
// picture, or browses a game's archives through its hash file.
#include <QApplication>
#include <QFile>
#include <QSettings>
#include <cstdio>
#include <cstring>

#include "common/Platform.h"
#include "viewer/HelpTexts.h"
#include "viewer/ViewerState.h"
#include "viewer/qt/GameForm.h"
#include "viewer/qt/DEFContent.h"
#include "viewer/qt/MainForm.h"
#include "viewer/qt/ViewerDialogs.h"

namespace {

// The arguments; the keys follow them in --help (tharn::kViewerKeysText).
constexpr const char* kUsageHead =
    "Usage: ScenePeek [FILE]\n"
    "Shows a scene definition file over its background picture, with its rails\n"
    "and hotspots. Open a scene with the Open DEF button.\n"
    "\n"
    "Arguments:\n"
    "  FILE          a scene definition file (opened as Open DEF opens it), a\n"
    "                hash file (.has) whose archives open in the Game window,\n"
    "                or a picture, walk layer or sprite file, shown in the Game\n"
    "                window's preview\n"
    "  --mod MOD     with a hash file: show the game as the mod package MOD\n"
    "                changes it, as Open mod... does (nothing is written);\n"
    "                without one, ask for the game's hash file first\n"
    "  --help        print this text and end\n"
    "  --version     print the version and end\n"
    "A file dropped on the window opens the same way.\n"
    "\n";

// Returned when the words cannot be used, to differ from the 0 of --help and --version.
constexpr int kUsageError = 64;

// The words after Qt took its own: [FILE] [--mod MOD], in any order.
struct Arguments {
    QString file;
    // Kept apart from the name so that an empty word still counts as the one FILE, and a second
    // one is refused after it.
    bool has_file = false;
    // Empty means that no mod is opened.
    QString mod;
    const char* failure = nullptr;  // why they cannot be used
};

// Starts from fresh Arguments, so nothing read before the failure reaches main. Only the pointer
// is stored, so the text must outlive the result, as a string literal does.
Arguments Refused(const char* failure) {
    Arguments refused;
    refused.failure = failure;
    return refused;
}

Arguments ReadArguments(int argc, char** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (std::strcmp(word, "--mod") == 0) {
            if (i + 1 >= argc || !arguments.mod.isEmpty()) return Refused("--mod needs one MOD");
            arguments.mod = QFile::decodeName(argv[++i]);
        } else if (word[0] == '-' && word[1] != '\0') {
            return Refused("unknown option");
        } else if (arguments.has_file) {
            return Refused("expected at most one FILE");
        } else {
            arguments.file = QFile::decodeName(word);
            arguments.has_file = true;
        }
    }
    if (!arguments.mod.isEmpty() && arguments.has_file && !arguments.file.endsWith(".has", Qt::CaseInsensitive))
        return Refused("--mod needs a hash file (.has) as FILE");
    return arguments;
}

// --help and --version answer before any window exists, so that they work
// without a display too.
bool AnsweredInformationRequest(int argc, char** argv) {
    if (argc != 2) return false;
    if (std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsageHead, stdout);
        std::fputs(tharn::kViewerKeysText, stdout);
        return true;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("ScenePeek %s\n", THARN_VERSION);
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // A save past the file size limit fails as a write, which the viewer reports.
    tharn::platform::KeepRunningPastFileSizeLimit();
    if (AnsweredInformationRequest(argc, argv)) return 0;
    // The program's state exists before the windows and outlives them.
    tharn::TViewerState state;
    // Qt takes its own options (-platform ...) out of the arguments.
    QApplication application(argc, argv);
    const Arguments arguments = ReadArguments(argc, argv);
    if (arguments.failure != nullptr) {
        std::fprintf(stderr, "ScenePeek: %s\n%s%s", arguments.failure, kUsageHead, tharn::kViewerKeysText);
        return kUsageError;
    }
    // What the windows remember between runs, in the user's settings.
    QApplication::setOrganizationName("Tharnwick");
    QApplication::setApplicationName("ScenePeek");
    QSettings settings;
    tharn::TQtViewerDialogs dialogs(&settings);
    // The main window comes first, which makes its closing end the program.
    tharn::TMainForm main_form(state, dialogs);
    tharn::TDEFShowForm def_show_form(main_form);
    main_form.UseSettings(&settings);
    main_form.show();
    if (arguments.has_file) main_form.OpenFile(arguments.file);
    if (!arguments.mod.isEmpty() && !arguments.has_file) main_form.OpenModAskingForGame(arguments.mod);
    else if (!arguments.mod.isEmpty() && main_form.GameForm() != nullptr) main_form.GameForm()->OpenMod(arguments.mod);
    return application.exec();
}
