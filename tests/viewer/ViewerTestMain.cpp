// SPDX-License-Identifier: MIT
#include <QApplication>

#include "viewer/ViewerTests.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    int failures = 0;
    failures += tharn::test::RunMainFormTests(argc, argv);
    failures += tharn::test::RunDEFContentTests(argc, argv);
    failures += tharn::test::RunViewerDialogsTests(argc, argv);
    return failures == 0 ? 0 : 1;
}
