// SPDX-License-Identifier: MIT
// The one place where a window's handler catches what its body throws: each
// checked failure becomes an error box over the window, never a crash.
#pragma once

#include <QWidget>
#include <exception>
#include <new>

#include "viewer/qt/QtText.h"
#include "viewer/qt/ViewerDialogs.h"

namespace tharn {

template <typename Body>
void RunGuarded(TViewerDialogs& dialogs, QWidget* parent, Body&& body) {
    try {
        body();
    } catch (const std::bad_alloc&) {
        dialogs.ShowError(parent, "Out of memory.");
    } catch (const std::exception& error) {
        dialogs.ShowError(parent, FromUtf8(error.what()));
    } catch (...) {
        dialogs.ShowError(parent, "Unknown error.");
    }
}

}  // namespace tharn
