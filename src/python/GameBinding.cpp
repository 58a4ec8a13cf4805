// SPDX-License-Identifier: MIT
// tharnwick.Game and tharnwick.Entry: a hash file and its archives as the
// catalogue the viewer and tharn's --game options read, with a mod shown
// over it as the viewer's --mod shows one.
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include "common/FileInput.h"
#include "common/PathNames.h"
#include "common/Windows1252.h"
#include "formats/GameFileKind.h"
#include "python/Bindings.h"
#include "python/Errors.h"
#include "python/Game.h"
#if THARN_PYTHON_HAS_MODS
#include "mod/ModFile.h"
#include "mod/ModdedCatalogue.h"
#endif

namespace py = pybind11;

namespace tharn::python {

// An empty archive_folder stands for "none was named", so the folder is worked out from the hash
// file's path at each call and not stored.
std::string ArchiveFolderOf(const GameState& game) {
    return game.archive_folder.empty() ? FolderPart(game.hash_file) : game.archive_folder;
}

namespace {

// Goes from the outside in: can the hash file be opened, can the catalogue take it, does the mod
// fit. Each step has its own kind of failure, and the state is returned only when all have passed,
// so a failed call leaves no half-built Game in Python.
SharedGame OpenGame(const std::filesystem::path& hash_path, const std::optional<std::filesystem::path>& archive_path,
                    const std::optional<std::filesystem::path>& mod_path) {
    const std::string hash_file = hash_path.string();
    const std::optional<std::string> archive_folder =
        archive_path ? std::optional<std::string>(archive_path->string()) : std::nullopt;
    const std::optional<std::string> mod = mod_path ? std::optional<std::string>(mod_path->string()) : std::nullopt;
    // A hash file that cannot be opened is the system's failure; one the
    // catalogue cannot take is damaged.
    if (Result<std::unique_ptr<FileInput>> opened = FileInput::OpenWithReason(hash_file); !opened)
        Raise(Refusal{opened.Reason(), hash_file}, ErrorKind::kSystem);
    // Failures come two ways here: a CheckedError thrown while opening is turned into Damaged by
    // ReadingData, and a refusal returned in the Result is raised as Damaged by the Take below.
    // The hash file was opened once above just to tell a system failure from these.
    Result<Catalogue> catalogue = ReadingData([&] {
        return archive_folder ? Catalogue::Open(hash_file, *archive_folder) : Catalogue::Open(hash_file);
    });
    // The catalogue is moved into the shared state before the mod is laid over it, so the overlay
    // changes the very object that the entries will refer to.
    auto game = std::make_shared<GameState>(
        GameState{hash_file, archive_folder.value_or(""), Take(std::move(catalogue), ErrorKind::kDamaged), ""});
    if (mod) {
#if THARN_PYTHON_HAS_MODS
        // Take without a kind raises Refused, so a package that cannot be read and one that does
        // not fit the game end in the same Python class.
        const LoadedMod loaded = Take(ReadModFile(*mod));
        if (const std::vector<Refusal> problems = OverlayMod(game->catalogue, loaded); !problems.empty())
            RaiseAll(problems);
        // Set after the overlay has reported no problems, so a path here means that the catalogue
        // shows that mod.
        game->mod = *mod;
#else
        throw ModuleError{ErrorKind::kRefused, *mod + ": this build reads no mod packages"};
#endif
    }
    return game;
}

// Serves both Game.entry and game[name]. The KeyError is what Python expects of a failed
// subscript, which is why this does not raise the module's Refused.
GameEntry EntryNamed(const SharedGame& game, const std::string& name) {
    const std::optional<std::size_t> index = game->catalogue.FindNamed(name);
    if (!index) throw py::key_error("no entry of the game is named " + name);
    // The entry holds a place in the catalogue and a share of the game, not a pointer to the
    // record, so a script may drop its Game and go on using the entry.
    return GameEntry{game, *index};
}

// Reads the whole entry into memory, then hands it to Python. The vector is declared outside the
// inner block because the bytes object may be made only once the interpreter lock is held again.
py::bytes ReadEntry(const GameEntry& entry) {
    std::vector<std::uint8_t> bytes;
    {
        // Lets other Python threads run during the disk work, so nothing in this block may touch a
        // Python object. When something throws, the lock is taken back as the block unwinds,
        // before the translator sets the Python error.
        py::gil_scoped_release unlocked;
        // An entry that cannot be opened is Refused; one that opens but breaks off during the read
        // is Damaged, through ReadingData.
        std::unique_ptr<Input> input = Take(entry.game->catalogue.OpenEntry(entry.index));
        bytes = ReadingData([&] { return input->ReadAll(); });
    }
    return py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Builds a new list at each call. The index stored is the place in the whole catalogue also when
// only scenes are taken: scenes at places 2 and 5 give entries with index 2 and 5, not 0 and 1,
// since Record looks them up in the full table.
std::vector<GameEntry> EntriesOf(const SharedGame& game, bool scenes_only) {
    std::vector<GameEntry> entries;
    const auto& records = game->catalogue.Entries();
    for (std::size_t i = 0; i < records.size(); ++i)
        if (!scenes_only || records[i].kind == GameFileKind::kScene) entries.push_back(GameEntry{game, i});
    return entries;
}

}  // namespace

void BindGame(py::module_& module) {
    // Entry is bound before Game so that pybind11 knows its Python name when it writes the
    // signatures of Game's methods. It has no constructor: scripts get entries from a Game.
    py::class_<GameEntry>(module, "Entry",
                          "One used slot of the hash file's table: a named file in one of the game's archives.")
        .def_property_readonly(
            "name", [](const GameEntry& e) { return Windows1252ToUtf8(e.Record().stored_name); },
            "The stored name (its Windows-1252 bytes as text), folders separated as stored.")
        .def_property_readonly(
            "archive", [](const GameEntry& e) { return e.Record().archive_name; }, "The archive's file name.")
        .def_property_readonly(
            "offset", [](const GameEntry& e) { return e.Record().offset; }, "Where its data begin in the archive.")
        .def_property_readonly(
            "size", [](const GameEntry& e) { return e.Record().size; }, "Its size in bytes (a mod's, where it changes it).")
        .def_property_readonly(
            "kind", [](const GameEntry& e) { return std::string(KindText(e.Record().kind)); },
            "What its name says it holds: 'scene', 'TT', 'SS', 'COD', 'hash', or '' for anything else.")
        .def_property_readonly(
            "slot", [](const GameEntry& e) { return e.Record().slot; }, "Its index in the hash file's table.")
        .def_property_readonly(
            "unavailable", [](const GameEntry& e) { return e.Record().unavailable; },
            "Why it cannot be read (its archive is missing ...), or '' when it can.")
        .def_property_readonly(
            "changed_by_mod", [](const GameEntry& e) { return e.Record().changed_by_mod; },
            "True when the game's mod gives its bytes.")
        .def_property_readonly(
            "shown_name", [](const GameEntry& e) { return e.Record().ShownName(); },
            "'ARCHIVE:NAME', as messages name it.")
        .def("read", &ReadEntry, "Its bytes (the mod's, where the game's mod changes it).")
        .def("__repr__", [](const GameEntry& e) {
            // pybind11 decodes a returned std::string as UTF-8, so Windows-1252 bytes must be
            // converted first: é is the byte 0xE9 there and the two bytes 0xC3 0xA9 in UTF-8.
            return "<tharnwick.Entry " + Windows1252ToUtf8(e.Record().ShownName()) + ">";
        });

    // The shared_ptr holder lets the methods below take a SharedGame that shares ownership with
    // the Python object; the entries they make rely on that to keep the catalogue alive.
    py::class_<GameState, SharedGame>(module, "Game",
                                      "A game: a hash file and the archives it names, as one catalogue of entries.")
        .def(py::init(&OpenGame), py::arg("hash_file"), py::arg("archive_dir") = py::none(), py::kw_only(),
             py::arg("mod") = py::none(),
             "Opens the hash file and the archives beside it (or in archive_dir). With mod, the game reads as the "
             "mod changes it, as the viewer's --mod shows it; a mod that does not fit raises Refused.")
        .def_property_readonly(
            "hash_file", [](const GameState& g) { return g.hash_file; }, "The hash file as it was named.")
        .def_property_readonly(
            "entries", [](const SharedGame& g) { return EntriesOf(g, false); }, "Every entry, in table order.")
        .def_property_readonly(
            "scenes", [](const SharedGame& g) { return EntriesOf(g, true); }, "The entries that hold scenes.")
        .def("entry", &EntryNamed, py::arg("name"),
             "The entry of that name: letter case ignored, '/' and '\\' alike; a name without a folder finds the one "
             "entry of that last component. KeyError when there is none.")
        .def("__getitem__", &EntryNamed, py::arg("name"))
        .def("__contains__",
             [](const SharedGame& g, const std::string& name) { return g->catalogue.FindNamed(name).has_value(); })
        .def("__len__", [](const GameState& g) { return g.catalogue.Entries().size(); })
        .def(
            "__iter__", [](const SharedGame& g) { return py::iter(py::cast(EntriesOf(g, false))); },
            "The entries, in table order.")
        .def("__repr__", [](const GameState& g) { return "<tharnwick.Game " + g.hash_file + ">"; });
}

}  // namespace tharn::python
