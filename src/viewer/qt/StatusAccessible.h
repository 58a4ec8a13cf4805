// SPDX-License-Identifier: MIT
// What a screen reader reads of the main window's status bar. A status bar
// has no text of its own over AT-SPI (Linux's accessibility bus carries no
// value for it), so the text lies in a label inside it, whose name and
// text interface both give the status text, and each change is announced.
#pragma once

class QLabel;
class QStatusBar;
class QString;

namespace tharn {

// Installs, once for the program, the accessible interfaces of the status
// bar named "StatusBar" (its value: the status text) and of the label
// named "StatusLabel" inside it (a static text with the text interface).
void InstallStatusAccessibility();

// Announces that the label's text changed from old_text to its text now:
// its name, its text and the status bar's value.
void AnnounceStatusChange(QLabel& label, QStatusBar& bar, const QString& old_text);

}  // namespace tharn
