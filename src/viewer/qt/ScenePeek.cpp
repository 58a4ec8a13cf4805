// SPDX-License-Identifier: MIT
// ScenePeek [FILE]: shows a scene definition file over its background
// picture, or browses a game's archives through its hash file.
#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstring>

#include "viewer/ViewerState.h"
#include "viewer/qt/DEFContent.h"
#include "viewer/qt/MainForm.h"
#include "viewer/qt/ViewerDialogs.h"

namespace {

constexpr const char* kUsage =
    "Usage: ScenePeek [FILE]\n"
    "Shows a scene definition file over its background picture, with its rails\n"
    "and hotspots. Open a scene with the Open DEF button.\n"
    "\n"
    "Arguments:\n"
    "  FILE          a scene definition file (opened as Open DEF opens it), or a\n"
    "                hash file (.has) whose archives open in the Game window\n"
    "  --help        print this text and end\n"
    "  --version     print the version and end\n"
    "A scene or hash file dropped on the window opens the same way.\n"
    "\n"
    "Keys:\n"
    "  Ctrl+O              open a scene (Open DEF)\n"
    "  Ctrl+G              open a game's hash file\n"
    "  Ctrl+Plus, Ctrl+Minus, Ctrl+wheel\n"
    "                      zoom in and out (1 to 8 times, square pixels)\n"
    "  Ctrl+0              actual size\n"
    "  Page Down, Page Up  the next or previous scene of the folder or game\n"
    "  F5                  open the current scene again\n"
    "  Ctrl+Q              close the window\n"
    "  Left, Right         in the Game window's preview: the previous or next frame\n"
    "  Enter, double-click in the Game window: open the scene in the main window\n"
    "\n"
    "Editing (E or the \"Edit scene\" box switches it on and off):\n"
    "  click               select the hotspot under the pointer; clicked again,\n"
    "                      the one below it\n"
    "  drag                move a hotspot, its feet or a rail point; resize a\n"
    "                      selected hotspot by a corner or edge handle\n"
    "  Left, Right, Up, Down\n"
    "                      move the selection by one pixel, with Shift by ten\n"
    "  Insert              add a hotspot at the pointer, or a rail point after the\n"
    "                      selected one\n"
    "  Delete              remove the selected hotspot or rail point\n"
    "  Escape              clear the selection\n"
    "  Enter, double-click the selected hotspot's properties\n"
    "  Ctrl+Z              undo\n"
    "  Ctrl+Shift+Z, Ctrl+Y\n"
    "                      redo\n"
    "  Ctrl+S              save the scene into its file (a scene from an archive\n"
    "                      asks for a file)\n"
    "  Ctrl+Shift+S        save the scene as a file of your choice\n"
    "The context menu also edits the scene's fields and its depths.\n";

constexpr int kUsageError = 64;

// --help and --version answer before any window exists, so that they work
// without a display too.
bool AnsweredInformationRequest(int argc, char** argv) {
    if (argc != 2) return false;
    if (std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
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
    if (AnsweredInformationRequest(argc, argv)) return 0;
    // The program's state exists before the windows and outlives them.
    tharn::TViewerState state;
    // Qt takes its own options (-platform ...) out of the arguments.
    QApplication application(argc, argv);
    if (argc > 2 || (argc == 2 && argv[1][0] == '-' && argv[1][1] != '\0')) {
        std::fprintf(stderr, "ScenePeek: %s\n%s", argc > 2 ? "expected at most one FILE" : "unknown option", kUsage);
        return kUsageError;
    }
    tharn::TQtViewerDialogs dialogs;
    // The main window comes first, which makes its closing end the program.
    tharn::TMainForm main_form(state, dialogs);
    tharn::TDEFShowForm def_show_form(main_form);
    main_form.show();
    if (argc == 2) main_form.OpenFile(QFile::decodeName(argv[1]));
    return application.exec();
}
