// SPDX-License-Identifier: MIT
// Unit DEFExport: ExportDEF, which writes a TDEF as scene definition text.
#pragma once

#include <string>
#include <vector>

#include "scene/DEFTypes.h"

namespace tharn {

// Empties lines, then appends the scene definition text of def, one entry a
// line, without line ends.
void ExportDEF(const TDEF& def, std::vector<std::string>& lines);

// The bytes of a scene definition file as the viewer saves it: each line
// followed by CR LF (the last one too), one byte a character.
std::string DEFFileText(const std::vector<std::string>& lines);

// The viewer's Export DEF into a file: creates file_name, fills lines with
// ExportDEF and writes DEFFileText of them. An existing file of that name is
// replaced only once the new one is complete. False, with nothing written,
// when the file cannot be created (the one step the caller reports itself);
// a failed write or close throws CheckedError on file_name and leaves an old
// file as it was.
bool SaveDEF(const std::string& file_name, const TDEF& def, std::vector<std::string>& lines);

}  // namespace tharn
