// SPDX-License-Identifier: MIT
// Unit DEFExport: ExportDEF, which writes a TDEF as scene definition text.
#pragma once

#include <string>
#include <vector>

#include "scene/DEFTypes.h"

namespace tharn {

class InPlaceFile;

// Empties lines, then appends the scene definition text of def, one entry a
// line, without line ends.
void ExportDEF(const TDEF& def, std::vector<std::string>& lines);

// The bytes of a scene definition file as the viewer saves it: each line
// followed by CR LF (the last one too), one byte a character.
std::string DEFFileText(const std::vector<std::string>& lines);

// The viewer's Export DEF into a file: creates file_name, fills lines with
// ExportDEF and writes DEFFileText of them. An existing file of that name is
// replaced only once the new one is complete. Where its folder allows no new
// file beside it but the file itself may be written, the file is rewritten in
// place instead (InPlaceRewrite: its old contents are written back when the
// new ones cannot be). False, with nothing written and the lines untouched,
// when the file can be neither created nor rewritten (the one step the caller
// reports itself); a failed write or close throws CheckedError on file_name
// whose text says whether the old file was kept.
bool SaveDEF(const std::string& file_name, const TDEF& def, std::vector<std::string>& lines);
// The same with the file operations of the rewrite in place given.
bool SaveDEF(const std::string& file_name, const TDEF& def, std::vector<std::string>& lines,
             InPlaceFile& in_place);

}  // namespace tharn
