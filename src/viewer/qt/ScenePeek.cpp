// SPDX-License-Identifier: MIT
// ScenePeek: shows a scene definition file over its background picture.
#include <QApplication>

#include "viewer/ViewerState.h"
#include "viewer/qt/DEFContent.h"
#include "viewer/qt/MainForm.h"
#include "viewer/qt/ViewerDialogs.h"

int main(int argc, char** argv) {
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
