// SPDX-License-Identifier: MIT
// What an error box offers behind "Show Details...": the reason of a
// failure whose box text is the described one ("Could not open NAME.",
// "Error loading NAME."). The readers answer only that they failed, so the
// file is looked at again here, as tharn does for its messages.
#pragma once

#include <string>

#include "catalogue/AssetSource.h"
#include "formats/GameFileKind.h"

namespace tharn {

// Why the file cannot be opened, in the system's words ("no such file or
// directory", "is a directory"); a FIFO is refused without waiting, as the
// reader refuses it.
std::string OpenFailureDetails(const std::string& path);

// Why the background picture at path, or the scene's (artbase) in the source, could
// not be loaded: the reason its open or its TT reader gives ("unexpected
// end of file", "not a TT file", "too large ..."). Empty when the file now
// reads whole.
std::string PictureFailureDetails(const std::string& path);
std::string PictureFailureDetails(const AssetSource& source, std::string_view artbase);

// The box text for a file the main window does not open: a picture, a walk
// layer or a sprite file (told by its content, then by its name), naming
// the files the window opens and where the file can be seen instead.
// Empty for every other kind.
std::string NotASceneText(const std::string& shown_name, GameFileKind kind);

}  // namespace tharn
