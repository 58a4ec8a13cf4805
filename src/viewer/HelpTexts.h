// SPDX-License-Identifier: MIT
// The viewer's help texts: its keys (the tail of ScenePeek --help and the
// Help menu's key list) and its About text.
#pragma once

namespace tharn {

extern const char* const kViewerKeysText;
// "ScenePeek VERSION", a line on what it is, and the licences of the
// program and of the libraries in it.
extern const char* const kViewerAboutText;

}  // namespace tharn
