// SPDX-License-Identifier: MIT
// Archives and mods for scripts: hag replace, mod make, apply and revert,
// and a mod package's description, through the core tharn's commands call,
// with the same checks before anything is written and the same crash-safe
// writes (and the same lock on a game changed in place).
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <filesystem>
#include <map>
#include <memory>

#include "archive/HagReplace.h"
#include "archive/HagSet.h"
#include "common/GameLock.h"
#include "mod/ModApply.h"
#include "mod/ModFile.h"
#include "mod/ModMake.h"
#include "python/Bindings.h"
#include "python/Errors.h"
#include "python/Game.h"

namespace py = pybind11;
namespace fs = std::filesystem;

namespace tharn::python {

namespace {

// What a change in place carries: the game's lock, taken before the hash
// file is read, and the warnings of a failure after the switch, gathered
// for the caller instead of printed.
struct InPlaceChange {
    // Empty for a run that writes to a folder or is a dry run. Once taken it is held until this
    // object goes out of scope, which is after the run has ended.
    std::optional<GameLock> lock;
    std::vector<std::string> warnings;
    // The result points at this object's lock and captures this object for its warnings. Call it
    // after the lock has been taken, or the run gets a null lock, and keep this object in place
    // until the run is over.
    InPlaceRun Run() {
        InPlaceRun run;
        run.lock = lock ? &*lock : nullptr;
        // Called while the interpreter lock is released, so it gathers plain strings and leaves
        // making Python objects to the caller.
        run.warn = [this](const Refusal& warning) { warnings.push_back(warning.Message()); };
        return run;
    }
};

// Either a folder to write the new set to or the game's own files.
ReplaceMode ModeOf(const std::optional<fs::path>& out_dir, bool in_place) {
    // Equal truth values mean both or neither was given: out_dir with in_place=True, or no out_dir
    // with in_place=False. Both are a ValueError; the two mixed cases go on.
    if (out_dir.has_value() == in_place) throw py::value_error("give either out_dir or in_place=True");
    return in_place ? ReplaceMode::kInPlace : ReplaceMode::kToFolder;
}

// The slot of the entry a name finds in the game (as Game.entry finds it).
std::size_t SlotOf(const GameState& game, const std::string& name) {
    // Returns the slot in the hash file's table, not the place in the catalogue, because the
    // archive code works on the table. The two numbers can differ when the table has unused slots.
    const std::optional<std::size_t> index = game.catalogue.FindNamed(name);
    if (!index) throw ModuleError{ErrorKind::kRefused, "not an entry of the game: " + name};
    return game.catalogue.Entries()[*index].slot;
}

// Copies the bytes while the interpreter lock is held, so the run can read them later without it
// and without depending on the Python object.
std::shared_ptr<const std::vector<std::uint8_t>> BytesOf(const py::bytes& bytes) {
    const std::string_view view = bytes;
    return std::make_shared<const std::vector<std::uint8_t>>(view.begin(), view.end());
}

// Makes Python objects, so it needs the interpreter lock; it is called after the blocks that
// release it.
py::list ChangesOf(const std::vector<ModChange>& changes) {
    py::list list;
    for (const ModChange& c : changes)
        list.append(py::dict(py::arg("mod") = c.mod, py::arg("name") = c.name, py::arg("archive") = c.archive,
                             py::arg("old_size") = c.old_size, py::arg("new_size") = c.new_size,
                             py::arg("new_offset") = c.new_offset));
    return list;
}

// Turns a finished run into the script's result. Problems come first and raise, in which case the
// warnings are not reported. Otherwise the in-place warnings lead and the run's own follow: "a"
// from the change and "b" from the run give ["a", "b"].
py::dict RunOf(const ModRun& run, std::vector<std::string> warnings) {
    if (!run.problems.empty()) RaiseAll(run.problems);
    for (const Refusal& warning : run.warnings) warnings.push_back(warning.Message());
    return py::dict(py::arg("changes") = ChangesOf(run.changes), py::arg("warnings") = warnings);
}

// Builds the refusal anew from its reason and the path as the script gave it, so that the message
// names the package. It is also the constructor of ModPackage, so describing a mod and applying it
// refuse a bad package alike.
LoadedMod LoadMod(const fs::path& path) {
    const std::string shown = path.string();
    Result<LoadedMod> mod = ReadModFile(shown);
    if (!mod) Raise(Refusal{mod.Reason(), shown});
    return std::move(mod).Value();
}

// Works in three steps: gather everything from Python objects with the interpreter lock held, do
// the file work without it, then build the list with it held again.
py::list Replace(const SharedGame& game, const std::map<std::string, py::bytes>& changed,
                 const std::optional<fs::path>& out_dir, bool in_place) {
    ReplaceRequest request;
    request.mode = ModeOf(out_dir, in_place);
    request.archive_directory = ArchiveFolderOf(*game);
    if (out_dir) request.output_directory = out_dir->string();
    // A std::map runs in the order of its keys, so the replacements go in sorted by name and not
    // in the order of the script's dict. An unknown name raises here, before any file is touched.
    for (const auto& [name, bytes] : changed) {
        Replacement replacement;
        replacement.name = name;
        replacement.slot = SlotOf(*game, name);
        replacement.bytes = BytesOf(bytes);
        request.replacements.push_back(std::move(replacement));
    }
    std::vector<ReplacedEntry> replaced;
    InPlaceChange change;
    {
        py::gil_scoped_release unlocked;
        // Taken before LoadHagSet reads the hash file: read first, the set could be out of date by
        // the time the lock is held, and the switch would then undo another run's change.
        if (in_place) change.lock = GameLock::Take(game->hash_file);
        request.in_place = change.Run();
        // Read from disk again and not taken from the Game, whose catalogue may be older or show a
        // mod. The Game itself is not updated by the change; a script opens a new one to see it.
        const HagSet set = LoadHagSet(game->hash_file);
        replaced = ReplaceEntries(set, request);
    }
    py::list list;
    for (const ReplacedEntry& r : replaced)
        list.append(py::dict(py::arg("name") = r.name, py::arg("archive") = r.archive,
                             py::arg("old_size") = r.old_size, py::arg("new_size") = r.new_size,
                             py::arg("new_offset") = r.new_offset));
    return list;
}

// Takes no game lock, because the game is only read here and the one output is the package at out.
py::dict MakeModOf(const SharedGame& game, const std::map<std::string, py::bytes>& changed, const fs::path& out,
                   const std::string& name, const std::string& version, const std::string& author,
                   const std::string& description) {
    ModPackage about;
    about.name = name;
    about.version = version;
    about.author = author;
    about.description = description;
    std::vector<ChangedEntry> entries;
    for (const auto& [entry_name, bytes] : changed) {
        const std::string_view view = bytes;
        entries.push_back(ChangedEntry{SlotOf(*game, entry_name), std::vector<std::uint8_t>(view.begin(), view.end())});
    }
    ModMade made;
    {
        py::gil_scoped_release unlocked;
        // The comparison is with the game's files on disk, so a mod shown over this Game does not
        // count as the old state.
        const HagSet set = LoadHagSet(game->hash_file);
        made = MakeModOfEntries(set, ArchiveFolderOf(*game), about, entries, out.string());
    }
    // Raised outside the block above, with the interpreter lock held again.
    if (made.nothing_differs) throw ModuleError{ErrorKind::kRefused, "no entry differs from the game"};
    return py::dict(py::arg("entries") = made.entries, py::arg("bytes") = made.bytes);
}

py::dict ApplyMod(const SharedGame& game, py::handle mod_paths, const std::optional<fs::path>& out_dir, bool in_place,
                  bool dry_run) {
    std::vector<fs::path> paths;
    // Only a list or a tuple counts as several mods. A str is a sequence too, so a looser test
    // would take one path apart into letters; anything else is cast to a single path.
    if (py::isinstance<py::list>(mod_paths) || py::isinstance<py::tuple>(mod_paths)) {
        paths = mod_paths.cast<std::vector<fs::path>>();
    } else {
        paths.push_back(mod_paths.cast<fs::path>());
    }
    ModApplyRequest request;
    request.archive_directory = ArchiveFolderOf(*game);
    // A dry run that names no target needs none, so the mode keeps its default. A dry run with
    // just one of the two still sets the mode, and one with both is still a ValueError.
    if (!(dry_run && !out_dir && !in_place)) request.mode = ModeOf(out_dir, in_place);
    if (out_dir) request.output_directory = out_dir->string();
    request.dry_run = dry_run;
    std::vector<LoadedMod> mods;
    // Loads every package in the order given, before the lock is taken, so a bad one raises
    // without having held up other users of the game.
    for (const fs::path& path : paths) mods.push_back(LoadMod(path));
    InPlaceChange change;
    ModRun run;
    {
        py::gil_scoped_release unlocked;
        // A dry run leaves the lock empty even with in_place=True, and change.Run() then passes a
        // null lock.
        if (in_place && !dry_run) change.lock = GameLock::Take(game->hash_file);
        request.in_place = change.Run();
        const HagSet set = LoadHagSet(game->hash_file);
        run = ApplyMods(set, mods, request);
    }
    return RunOf(run, change.warnings);
}

// Has no mode to choose: it works on the game's own files every time, so the lock is taken without
// a condition, and again before the hash file is read.
py::dict RevertModOf(const SharedGame& game, const fs::path& mod_path) {
    const LoadedMod mod = LoadMod(mod_path);
    InPlaceChange change;
    ModRun run;
    {
        py::gil_scoped_release unlocked;
        change.lock = GameLock::Take(game->hash_file);
        const HagSet set = LoadHagSet(game->hash_file);
        // change.Run() comes after the lock is set, so the run gets a pointer to it.
        run = RevertMod(set, mod, ArchiveFolderOf(*game), change.Run());
    }
    return RunOf(run, change.warnings);
}

}  // namespace

// ModEntry is bound before ModPackage, whose entries property returns a list of them. Both are
// read-only views for scripts: changing that list does not change the package.
void BindMods(py::module_& module) {
    py::class_<ModEntry>(module, "ModEntry", "One entry a mod changes, as its mod.json describes it.")
        .def_readonly("name", &ModEntry::name, "The stored name.")
        .def_readonly("archive", &ModEntry::archive)
        .def_readonly("slot", &ModEntry::slot)
        .def_readonly("old_offset", &ModEntry::old_offset)
        .def_readonly("old_size", &ModEntry::old_size)
        .def_readonly("old_sha256", &ModEntry::old_sha256)
        .def_readonly("new_size", &ModEntry::new_size)
        .def_readonly("new_sha256", &ModEntry::new_sha256)
        .def_readonly("delta", &ModEntry::delta, "True when its member is compressed against the old bytes.");
    py::class_<LoadedMod>(module, "ModPackage", "A mod package (.thmod): who made it and the entries it changes.")
        .def(py::init(&LoadMod), py::arg("path"),
             "Reads and checks the package as tharn mod info does; Refused with tharn's message when it does not fit.")
        .def_property_readonly("path", [](const LoadedMod& m) { return m.path; })
        .def_property_readonly("name", [](const LoadedMod& m) { return m.package.name; })
        .def_property_readonly("version", [](const LoadedMod& m) { return m.package.version; })
        .def_property_readonly("author", [](const LoadedMod& m) { return m.package.author; })
        .def_property_readonly("description", [](const LoadedMod& m) { return m.package.description; })
        .def_property_readonly("entries", [](const LoadedMod& m) { return m.package.entries; });

    module.def("replace", &Replace, py::arg("game"), py::arg("changed"), py::kw_only(), py::arg("out_dir") = py::none(),
               py::arg("in_place") = false,
               "Gives entries new bytes ({name: bytes}) as tharn hag replace does: into a new set in out_dir, or "
               "in_place=True in the game's own archives (appended, then the hash file switched by one rename, under "
               "the game's lock). Returns what changed; nothing is written when anything fails.");
    module.def("make_mod", &MakeModOf, py::arg("game"), py::arg("changed"), py::kw_only(), py::arg("out"),
               py::arg("name") = "", py::arg("version") = "", py::arg("author") = "", py::arg("description") = "",
               "Writes a mod package of the entries' new bytes ({name: bytes}) to out, as tharn mod make does (entries "
               "equal to the game's are left out; Refused when none differs). Returns its entries and bytes.");
    // mods is bound as a plain handle, so pybind11 does no conversion of its own and ApplyMod
    // tells one path from a list.
    module.def("apply_mod", &ApplyMod, py::arg("game"), py::arg("mods"), py::kw_only(), py::arg("out_dir") = py::none(),
               py::arg("in_place") = false, py::arg("dry_run") = false,
               "Puts one mod or a list of mods into the game as tharn mod apply does; everything is checked first and "
               "any problem raises Refused (one line each) with nothing written. Returns {'changes': [...], "
               "'warnings': [...]}.");
    module.def("revert_mod", &RevertModOf, py::arg("game"), py::arg("mod"),
               "Takes an applied mod back out of the game in place, as tharn mod revert --in-place does.");
}

}  // namespace tharn::python
