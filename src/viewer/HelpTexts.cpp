// SPDX-License-Identifier: MIT
#include "viewer/HelpTexts.h"

namespace tharn {

// Holds the viewer's key list and About text as two constant strings; nothing here runs. The
// compiler joins the neighbouring literals into one, so each line needs its own "\n", or it would
// run into the next. Descriptions start at column 22, padded with spaces, and a key too long for
// that has its description on the line below or straight after it. Left, Right and Enter are
// listed twice because their meaning differs between the Game window and editing.
const char* const kViewerKeysText =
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

// THARN_VERSION has to be a macro that expands to a string literal, since it is joined to its
// neighbours when compiled: "1.2" would give "ScenePeek 1.2". The header's extern declaration
// gives both constants external linkage; without that include they would be local to this source
// and other code could not link to them.
const char* const kViewerAboutText =
    "ScenePeek " THARN_VERSION "\n"
    "The scene viewer and game browser of the Tharnwick toolkit.\n"
    "\n"
    "ScenePeek is free software under the MIT licence.\n"
    "It uses Qt 6 (LGPL 3), libspng (BSD 2-clause), zlib (zlib licence),\n"
    "libzip (BSD 3-clause), zstd (BSD 3-clause) and Nettle (LGPL 3).\n";

}  // namespace tharn
