// SPDX-License-Identifier: MIT
// viewer_tests [CLASS] [Qt Test options]: runs the one Qt Test class named
// (each is its own ctest entry), or every class when none is named.
#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <string_view>
#include <vector>

#include "viewer/ViewerTests.h"

namespace {

struct TestClass {
    std::string_view name;
    int (*run)(int argc, char** argv);
};

// Every Qt Test class of this folder; tests/viewer/CMakeLists.txt makes one
// ctest entry for each class it finds in the sources, and an entry whose
// class is missing here fails.
constexpr TestClass kTestClasses[] = {
    {"TMainFormTest", tharn::test::RunMainFormTests},
    {"TDEFShowFormTest", tharn::test::RunDEFContentTests},
    {"TViewerDialogsTest", tharn::test::RunViewerDialogsTests},
    {"TBrowserTest", tharn::test::RunBrowserTests},
    {"THighDpiTest", tharn::test::RunHighDpiTests},
    {"TSceneEditTest", tharn::test::RunSceneEditTests},
    {"TGameWindowTest", tharn::test::RunGameWindowTests},
    {"TMenuAndPanelTest", tharn::test::RunMenuAndPanelTests},
    {"TSettingsTest", tharn::test::RunSettingsTests},
#if THARN_HAS_MODS
    {"TModViewTest", tharn::test::RunModViewTests},
#endif
};

const TestClass* FindTestClass(std::string_view name) {
    for (const TestClass& test_class : kTestClasses)
        if (test_class.name == name) return &test_class;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Whatever a test might write through default settings lands in a
    // folder of this run, never in the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    const QTemporaryDir settings_folder;
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, settings_folder.path());
    QApplication::setOrganizationName("TharnwickTests");
    QApplication::setApplicationName("viewer_tests");
    std::vector<char*> arguments(argv, argv + argc);
    std::vector<const TestClass*> chosen;
    if (arguments.size() > 1 && arguments[1][0] != '-') {
        const TestClass* named = FindTestClass(arguments[1]);
        if (named == nullptr) {
            std::fprintf(stderr, "viewer_tests: no Qt Test class named %s\n", arguments[1]);
            return 2;
        }
        chosen.push_back(named);
        arguments.erase(arguments.begin() + 1);
    } else {
        for (const TestClass& test_class : kTestClasses) chosen.push_back(&test_class);
    }
    int failures = 0;
    for (const TestClass* test_class : chosen)
        failures += test_class->run(static_cast<int>(arguments.size()), arguments.data());
    return failures == 0 ? 0 : 1;
}
