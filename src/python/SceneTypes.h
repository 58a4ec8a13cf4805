// SPDX-License-Identifier: MIT
// The scene model's lists are bound as Python lists of their own kind, so
// that a script changes the model itself through them (scene.hotspots
// .append(...), scene.rails[0].x = 5) rather than a copy. Every file that
// binds a scene includes this first.
#pragma once

#include <pybind11/pybind11.h>

#include "scene/DEFTypes.h"

PYBIND11_MAKE_OPAQUE(tharn::TRails)
PYBIND11_MAKE_OPAQUE(tharn::TDepths)
PYBIND11_MAKE_OPAQUE(tharn::THotspots)
