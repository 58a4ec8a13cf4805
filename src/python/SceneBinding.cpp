// SPDX-License-Identifier: MIT
// The scene model (TDEF) for scripts: read_scene parses as tharn scene
// export does, to_bytes writes as Export DEF writes, and the players' texts
// are str with the game's letters Ä, Ö, Ü and ß shown as such.
#include "python/SceneTypes.h"

#include <pybind11/stl.h>
#include <pybind11/stl_bind.h>

#include "common/GameText.h"
#include "scene/DEFExport.h"
#include "scene/DEFParser.h"
#include "scene/SceneOpening.h"
#include "python/Bindings.h"
#include "python/Errors.h"
#include "python/Sources.h"

namespace py = pybind11;

namespace tharn::python {

namespace {

// The text as a script reads it, and the game's bytes of the text a script
// gives (ValueError naming a character the game cannot store).
std::string TextOf(const std::string& bytes) { return GameTextToUtf8(bytes); }
// Refusals are raised as kValue here, because the fault lies in an argument and not in a file.
std::string BytesOfText(const std::string& text) { return Take(GameTextFromUtf8(text), ErrorKind::kValue); }

// Binds a text field of Hotspot or Scene. A plain def_readwrite would treat the stored bytes as
// UTF-8, which the game's letters are not, so both directions go through a conversion.
template <typename Class, typename Model>
void TextProperty(Class& bound, const char* name, std::string Model::*field, const char* doc) {
    // The member pointer is captured by value, since the lambdas outlive this call. In the setter
    // the conversion finishes before the assignment, so a text that cannot be stored leaves the
    // field unchanged.
    bound.def_property(
        name, [field](const Model& m) { return TextOf(m.*field); },
        [field](Model& m, const std::string& text) { m.*field = BytesOfText(text); }, doc);
}

// A scene and the diagnostic lines its parse gave.
struct ReadSceneResult {
    // Filled in place by the parser, on top of the values a new TDEF starts with.
    TDEF scene;
    std::vector<std::string> diagnostics;
};

// A failed parse throws, so a returned result has parsed to the end with result 0. It may still
// carry diagnostic lines.
ReadSceneResult ReadSceneFrom(py::handle source, const std::optional<std::string>& name) {
    ReadSceneResult read;  // the viewer's initial scene, as tharn scene export reads into
    WithInput(source, name.value_or("<bytes>"), [&](Input& input, const std::string& shown) {
        std::int32_t result = 0;
        try {
            // The parser passes each line as a view, so emplace_back makes a string of its own
            // from it. Lines are collected on success too, as read_scene hands them to the script.
            result = ParseDEF(input, read.scene, [&](std::string_view line) { read.diagnostics.emplace_back(line); });
        } catch (const DEFConversionError& error) {
            // A failed conversion leaves the parser as an exception, not as a result code, so it
            // is caught here to give the same kind of error with the scene's name in front.
            throw ModuleError{ErrorKind::kDamaged, shown + ": " + error.what()};
        }
        if (result != 0) {
            // The parser's message comes first and each diagnostic follows on a line of its own,
            // so a parse with two diagnostics gives a message and two further lines.
            std::string message = ParseDEFMessage(result, shown);
            for (const std::string& line : read.diagnostics) message += "\n" + line;
            throw ModuleError{ErrorKind::kDamaged, message};
        }
    });
    return read;
}

// Writes the scene in two steps, first its lines and then the file text made from them.
py::bytes SceneBytes(const TDEF& scene) {
    std::vector<std::string> lines;
    ExportDEF(scene, lines);
    const std::string text = DEFFileText(lines);
    // Returned as bytes because the texts are in the game's own encoding. A str would make
    // pybind11 decode them as UTF-8.
    return py::bytes(text);
}

}  // namespace

void BindScenes(py::module_& module) {
    // The element types are bound ahead of the lists that hold them, and the lists ahead of Scene,
    // so that generated signatures show their Python names.
    py::class_<TRailPoint>(module, "RailPoint", "One point of the walk rails.")
        .def(py::init([](std::int32_t x, std::int32_t y) { return TRailPoint{x, y}; }), py::arg("x") = 0,
             py::arg("y") = 0)
        .def_readwrite("x", &TRailPoint::x)
        .def_readwrite("y", &TRailPoint::y)
        .def(py::self == py::self)
        .def("__repr__", [](const TRailPoint& p) {
            return "RailPoint(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
        });

    py::class_<THotspot> hotspot(module, "Hotspot",
                                 "A hotspot: its rectangle, texts and the five integer keys (-1 where absent).");
    hotspot
        .def(py::init([](std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const std::string& sprite,
                         const std::string& name, const std::string& verb, const std::string& prep,
                         std::int32_t feet_x, std::int32_t feet_y, std::int32_t syntax, std::int32_t facing,
                         std::int32_t cursor) {
                 // The values fill THotspot in the order of its members, so a member added or
                 // moved there must be matched here. The four texts are converted on the way, and
                 // one that cannot be stored stops the construction.
                 return THotspot{x1, y1, x2, y2, BytesOfText(sprite), BytesOfText(name), BytesOfText(verb),
                                 BytesOfText(prep), feet_x, feet_y, syntax, facing, cursor};
             }),
             py::kw_only(), py::arg("x1") = 0, py::arg("y1") = 0, py::arg("x2") = 0, py::arg("y2") = 0,
             py::arg("sprite") = "", py::arg("name") = "", py::arg("verb") = "", py::arg("prep") = "",
             py::arg("feet_x") = -1, py::arg("feet_y") = -1, py::arg("syntax") = -1, py::arg("facing") = -1,
             py::arg("cursor") = -1)
        .def_readwrite("x1", &THotspot::x1)
        .def_readwrite("y1", &THotspot::y1)
        .def_readwrite("x2", &THotspot::x2)
        .def_readwrite("y2", &THotspot::y2)
        .def_readwrite("feet_x", &THotspot::feet_x)
        .def_readwrite("feet_y", &THotspot::feet_y)
        .def_readwrite("syntax", &THotspot::syntax)
        .def_readwrite("facing", &THotspot::facing)
        .def_readwrite("cursor", &THotspot::cursor)
        .def(py::self == py::self)
        .def("__repr__", [](const THotspot& h) { return "<tharnwick.Hotspot " + TextOf(h.name) + ">"; });
    // The texts are bound apart from the integers above because they need converting in both
    // directions.
    TextProperty(hotspot, "sprite", &THotspot::sprite, "The sprite's name.");
    TextProperty(hotspot, "name", &THotspot::name, "The name a player reads.");
    TextProperty(hotspot, "verb", &THotspot::verb, "The verb a player reads.");
    TextProperty(hotspot, "prep", &THotspot::prep, "The preposition a player reads.");

    // Bound as types of their own instead of being converted to Python lists. A conversion would
    // hand out a copy, and scene.rails.append(...) would then change the copy and not the scene.
    py::bind_vector<TRails>(module, "RailList", "The walk rails: a list of RailPoint.");
    py::bind_vector<TDepths>(module, "DepthList", "The depths: a list of int.");
    py::bind_vector<THotspots>(module, "HotspotList", "The hotspots: a list of Hotspot.");

    // The dynamic attributes are needed by read_scene, which sets diagnostics on the new object.
    // Without them that assignment would raise AttributeError.
    py::class_<TDEF> scene(module, "Scene", py::dynamic_attr(),
                           "A scene definition: its fields, rails, depths and hotspots, as the parser reads them. "
                           "Texts are str, the game's letters shown as such; integers are -1 where absent.");
    // The list getters return references into the scene, and reference_internal keeps the scene
    // alive as long as such a list is in use. The setters copy, so after a.rails = b.rails the two
    // scenes still have separate rails, and a list fetched from a beforehand shows the new points.
    scene.def(py::init<>(), "The viewer's initial scene: texts empty, the scale and y fields 0, no elements.")
        .def_readwrite("frontscale", &TDEF::frontscale)
        .def_readwrite("backscale", &TDEF::backscale)
        .def_readwrite("fronty", &TDEF::fronty)
        .def_readwrite("backy", &TDEF::backy)
        .def_property(
            "rails", [](TDEF& d) -> TRails& { return d.rails; }, [](TDEF& d, const TRails& r) { d.rails = r; },
            py::return_value_policy::reference_internal, "The walk rails, a list changed in place.")
        .def_property(
            "depths", [](TDEF& d) -> TDepths& { return d.depths; }, [](TDEF& d, const TDepths& r) { d.depths = r; },
            py::return_value_policy::reference_internal, "The depths, a list changed in place.")
        .def_property(
            "hotspots", [](TDEF& d) -> THotspots& { return d.hotspots; },
            [](TDEF& d, const THotspots& h) { d.hotspots = h; }, py::return_value_policy::reference_internal,
            "The hotspots, a list changed in place.")
        .def("to_bytes", &SceneBytes, "The scene text as the viewer's Export DEF writes it (CR LF line ends).")
        .def(py::self == py::self)
        .def("__repr__", [](const TDEF& d) { return "<tharnwick.Scene " + TextOf(d.scene) + ">"; });
    // Bound through TextProperty like the hotspot texts, so scene and artbase also raise
    // ValueError for a character the game cannot store.
    TextProperty(scene, "scene", &TDEF::scene, "The scene's name.");
    TextProperty(scene, "artbase", &TDEF::artbase, "The background's name, without its extension.");

    module.def(
        "read_scene",
        [](py::handle source, const std::optional<std::string>& name) {
            ReadSceneResult read = ReadSceneFrom(source, name);
            // The scene alone is moved out, so read.diagnostics is still whole for the next line.
            py::object scene_object = py::cast(std::move(read.scene));
            // Lives on the Python object as a list of str and is no part of TDEF. Comparing two
            // scenes or calling to_bytes therefore takes no account of it.
            scene_object.attr("diagnostics") = py::cast(read.diagnostics);
            return scene_object;
        },
        py::arg("source"), py::arg("name") = py::none(),
        "Parses a scene from bytes, a path or a game's Entry into the viewer's initial scene, as tharn scene export "
        "reads it; the parser's diagnostic lines are the scene's diagnostics. A scene that does not parse raises "
        "Damaged ('Error parsing NAME.' and the diagnostics).");
}

}  // namespace tharn::python
