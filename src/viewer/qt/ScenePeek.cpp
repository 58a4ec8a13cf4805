// SPDX-License-Identifier: MIT
// ScenePeek: shows a scene definition file over its background picture.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "viewer/ViewerState.h"
#include "viewer/qt/DEFContent.h"
#include "viewer/qt/MainForm.h"
#include "viewer/qt/ViewerDialogs.h"

namespace {

// The viewer opens nothing by itself and takes no arguments; --help and
// --version answer before any window exists, so that they work without a
// display too.
bool AnsweredInformationRequest(int argc, char** argv) {
    if (argc != 2) return false;
    if (std::strcmp(argv[1], "--help") == 0) {
        std::printf("Usage: ScenePeek\n"
                    "Shows a scene definition file over its background picture, with its rails\n"
                    "and hotspots. Open a scene with the Open DEF button.\n");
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
    QApplication application(argc, argv);
    tharn::TQtViewerDialogs dialogs;
    // The main window comes first, which makes its closing end the program.
    tharn::TMainForm main_form(state, dialogs);
    tharn::TDEFShowForm def_show_form(main_form);
    main_form.show();
    return application.exec();
}
