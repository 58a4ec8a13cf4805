// SPDX-License-Identifier: MIT
// The parts of the module, each bound by one file.
#pragma once

#include <pybind11/pybind11.h>

namespace tharn::python {

void BindGame(pybind11::module_& module);
void BindPictures(pybind11::module_& module);
void BindScenes(pybind11::module_& module);
void BindRender(pybind11::module_& module);
void BindRoundTrip(pybind11::module_& module);
void BindMods(pybind11::module_& module);

}  // namespace tharn::python
