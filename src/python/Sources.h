// SPDX-License-Identifier: MIT
// Where a reader of the module takes its bytes from: bytes in memory, a
// path, or an entry of a game. Each is read as an Input, named as tharn's
// messages name it.
#pragma once

#include <pybind11/pybind11.h>

#include <functional>
#include <string>

#include "common/Input.h"

namespace tharn::python {

// Calls read with an input over the source and the name messages give it:
// bytes (also bytearray and memoryview) are named name_of_bytes, a path
// (str or os.PathLike) by itself, a game's Entry "ARCHIVE:NAME". A path that
// cannot be opened raises OSError, an entry that cannot be opened Refused;
// a CheckedError of read raises Damaged (the data end or break where the
// format needs more). The GIL is held throughout.
void WithInput(pybind11::handle source, const std::string& name_of_bytes,
               const std::function<void(Input& input, const std::string& name)>& read);

// True for a str or an os.PathLike; its file system path in path.
bool AsPath(pybind11::handle source, std::string& path);

}  // namespace tharn::python
