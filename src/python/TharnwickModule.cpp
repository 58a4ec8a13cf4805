// SPDX-License-Identifier: MIT
// The module tharnwick: the toolkit's core for Python scripts.
#include <pybind11/pybind11.h>

#include "python/Bindings.h"
#include "python/Errors.h"

// Runs when Python first imports the module: it sets the docstring and version, then passes the
// one module object through the Bind functions, each adding its part. An exception thrown here
// makes the import fail.
PYBIND11_MODULE(tharnwick, module) {
    module.doc() =
        "The Tharnwick toolkit's core for scripts: a game's catalogue, its pictures as NumPy arrays, its scenes, "
        "their drawing, the PNG round trip, archives and mods. Every function calls the same core as the tharn "
        "command of the same job; failures raise NotThisFormat, Damaged, TooLarge, Refused or OSError with the "
        "message tharn prints.";
    module.attr("__version__") = THARN_VERSION;
    tharn::python::BindErrors(module);
    tharn::python::BindGame(module);
    tharn::python::BindPictures(module);
    tharn::python::BindScenes(module);
    tharn::python::BindRender(module);
    tharn::python::BindRoundTrip(module);
#if THARN_PYTHON_HAS_MODS
    // Built without THARN_PYTHON_HAS_MODS, the module lacks whatever BindMods adds.
    tharn::python::BindMods(module);
#endif
}
