// SPDX-License-Identifier: MIT
// tharnwick.render: a scene drawn over its background as tharn scene render
// draws it, through the viewer's own ScenePicture.
#include "python/SceneTypes.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <memory>

#include "catalogue/AssetSource.h"
#include "common/MemoryInput.h"
#include "common/Windows1252.h"
#include "formats/TTWriter.h"
#include "render/SceneBackground.h"
#include "render/ScenePicture.h"
#include "python/Bindings.h"
#include "python/Errors.h"
#include "python/Game.h"
#include "python/Pictures.h"
#include "python/Sources.h"

namespace py = pybind11;

namespace tharn::python {

namespace {

// The background: the scene's own in a game, a TT model, or TT bytes, a
// path or an entry. Refused with the error box tharn scene render prints.
Raster LoadRenderBackground(const TDEF& scene, py::handle background) {
    Raster raster;
    if (py::isinstance<GameState>(background)) {
        const GameState& game = background.cast<const GameState&>();
        Take(LoadBackgroundAsset(CatalogueAssets(game.catalogue), scene.artbase, raster));
        return raster;
    }
    if (py::isinstance<TTModel>(background)) {
        const TTModel& model = background.cast<const TTModel&>();
        MemoryInput input(model.name, Take(EncodeTT(model.image)));
        Take(ReadingData([&] { return LoadBackground(input, model.name, raster); }));
        return raster;
    }
    WithInput(background, "<bytes>", [&](Input& input, const std::string& name) {
        Take(LoadBackground(input, name, raster));
    });
    return raster;
}

// The raster's 0xFFRRGGBB words as a (height, width, 3) view of red,
// green and blue, which keeps the raster alive.
py::array_t<std::uint8_t> RGBView(std::unique_ptr<Raster> raster) {
    static_assert(sizeof(std::uint32_t) == 4);
    const std::uint32_t probe = 0x00010203u;
    const bool little_endian = *reinterpret_cast<const std::uint8_t*>(&probe) == 0x03;
    auto* bytes = reinterpret_cast<std::uint8_t*>(raster->Data());
    const std::int64_t height = raster->Height();
    const std::int64_t width = raster->Width();
    const auto stride = static_cast<std::int64_t>(raster->Stride());
    // Red stands in byte 2 of a word on a little-endian machine, byte 1 on a big-endian one.
    std::uint8_t* red = bytes + (little_endian ? 2 : 1);
    const std::int64_t step = little_endian ? -1 : 1;
    Raster* owned = raster.release();
    py::capsule owner(owned, [](void* raster) { delete static_cast<Raster*>(raster); });
    return py::array_t<std::uint8_t>({height, width, std::int64_t{3}}, {stride, std::int64_t{4}, step}, red, owner);
}

py::tuple Render(const TDEF& scene_model, py::handle background, bool rails, bool hotspots, bool facings, bool feet,
                 bool active_hotspots, bool active_facings, bool active_feet,
                 const std::optional<std::pair<std::int32_t, std::int32_t>>& pointer) {
    // The scene is copied so that the drawing may run without the GIL
    // while the script goes on changing its own.
    const TDEF scene = scene_model;
    const Raster background_raster = LoadRenderBackground(scene, background);
    auto drawn = std::make_unique<Raster>();
    std::string status;
    {
        py::gil_scoped_release unlocked;
        ScenePicture picture(scene, background_raster);
        picture.MatchBackgroundSize();
        picture.Switches() =
            OverlaySwitches{rails, hotspots, facings, feet, active_hotspots, active_facings, active_feet};
        picture.RedrawImage();
        if (pointer) status = picture.PointerPass(pointer->first, pointer->second);
        *drawn = std::move(picture.Picture());
    }
    py::object status_text = pointer ? py::object(py::str(Windows1252ToUtf8(status))) : py::object(py::none());
    return py::make_tuple(RGBView(std::move(drawn)), status_text);
}

}  // namespace

void BindRender(py::module_& module) {
    module.def("render", &Render, py::arg("scene"), py::arg("background"), py::kw_only(), py::arg("rails") = true,
               py::arg("hotspots") = true, py::arg("facings") = false, py::arg("feet") = false,
               py::arg("active_hotspots") = false, py::arg("active_facings") = false, py::arg("active_feet") = false,
               py::arg("pointer") = py::none(),
               "Draws the scene over its background as tharn scene render does with the flags of the same names: "
               "returns (picture, status), the picture uint8 of shape (height, width, 3) and the status text of the "
               "pointer pass at pointer=(x, y) (None without a pointer). background is a Game (the scene's own "
               "background in it), a TTImage, or a TT picture's bytes, path or Entry. A background that cannot be "
               "loaded raises Refused with the error box's text. The drawing runs without the GIL.");
}

}  // namespace tharn::python
