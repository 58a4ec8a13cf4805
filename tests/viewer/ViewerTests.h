// SPDX-License-Identifier: MIT
#pragma once

namespace tharn::test {

// Each runs one Qt Test class and returns its failure count.
int RunMainFormTests(int argc, char** argv);
int RunDEFContentTests(int argc, char** argv);
int RunViewerDialogsTests(int argc, char** argv);
int RunBrowserTests(int argc, char** argv);
int RunHighDpiTests(int argc, char** argv);
int RunSceneEditTests(int argc, char** argv);
int RunModViewTests(int argc, char** argv);
int RunGameWindowTests(int argc, char** argv);
int RunMenuAndPanelTests(int argc, char** argv);
int RunSettingsTests(int argc, char** argv);

}  // namespace tharn::test
