// SPDX-License-Identifier: MIT
// tharnwick.export and tharnwick.import_: the PNG round trip of tharn export
// and tharn import, one file at a time.
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <filesystem>
#include <memory>

#include "common/CheckedError.h"
#include "roundtrip/RoundTrip.h"
#include "python/Bindings.h"
#include "python/Errors.h"
#include "python/Game.h"
#include "python/Sources.h"

namespace py = pybind11;

namespace tharn::python {

namespace {

// The kind of an export's refusal: a file of no kind, one beyond the
// limits, or anything else refused.
ErrorKind KindOfExportRefusal(const Refusal& refusal) {
    // The kind is read off the reason's text, so a refusal with either of these two reasons must
    // carry the constant unaltered. Anything added to the text would turn it into kRefused.
    if (refusal.reason == kNotAGameFile) return ErrorKind::kNotThisFormat;
    if (refusal.reason == kBeyondTheLimits) return ErrorKind::kTooLarge;
    return ErrorKind::kRefused;
}

// Runs an export without the GIL. A checked failure that names the file
// read is damaged data; one that names another (an output) is the system's.
std::vector<std::string> RunExport(const std::string& name, const std::function<Result<ExportOutcome>()>& run) {
    // A placeholder, declared out here so that the outcome outlives the block without the GIL. It
    // is never reported: run either replaces it or throws.
    Result<ExportOutcome> outcome = Refusal{""};
    {
        // The run callable must not touch Python objects while this guard lives.
        py::gil_scoped_release unlocked;
        try {
            outcome = run();
        } catch (const CheckedError& error) {
            // Leaving by a throw also ends the guard above, so the GIL is held again when the
            // error is translated.
            throw ModuleError{error.File() == name ? ErrorKind::kDamaged : ErrorKind::kSystem, error.what()};
        }
    }
    if (!outcome) {
        const Refusal& refusal = outcome.Refused();
        // A refusal that names no file is reported under the name of the source.
        Raise(Refusal{refusal.reason, refusal.file.empty() ? name : refusal.file}, KindOfExportRefusal(refusal));
    }
    return outcome.Value().written;
}

std::vector<std::string> Export(py::handle source, const std::filesystem::path& out_dir, bool sheet) {
    ExportOptions options;
    options.sheet = sheet;
    const std::string folder = out_dir.string();
    // Game entries are told apart first, and whatever is left must be a path.
    if (py::isinstance<GameEntry>(source)) {
        const GameEntry& entry = source.cast<const GameEntry&>();
        // The shared game, the index and the name are copied while the GIL is held, so the export
        // below works on its own copies and the game stays alive until it ends.
        const SharedGame game = entry.game;
        const std::size_t index = entry.index;
        const std::string name = entry.Record().ShownName();
        return RunExport(name, [&]() -> Result<ExportOutcome> {
            // Opened inside the callable, so this too runs without the GIL, and a failure to open
            // takes the same way out as a refused export.
            Result<std::unique_ptr<Input>> input = game->catalogue.OpenEntry(index);
            if (!input) return Refusal{input.Reason(), name};
            ExportFolderAt target(folder);
            return ExportGameFile(*input.Value(), name, target, options);
        });
    }
    std::string path;
    if (!AsPath(source, path)) throw py::type_error("expected a path or a game's Entry");
    // The path doubles as the name, so a checked failure in the source itself compares equal to it
    // and counts as damaged data.
    return RunExport(path, [&] { return ExportGameFile(path, folder, options); });
}

std::string Import(const std::filesystem::path& manifest, const std::optional<std::filesystem::path>& out_dir) {
    ImportOptions options;
    // Left unset when no folder is given, so the option keeps its default.
    if (out_dir) options.output_folder = out_dir->string();
    ImportOutcome outcome;
    {
        py::gil_scoped_release unlocked;
        outcome = ImportManifest(manifest.string(), options);
    }
    // Raised after the block above has ended, with the GIL held again.
    if (outcome.failure) Raise(*outcome.failure);
    return outcome.written;
}

}  // namespace

void BindRoundTrip(py::module_& module) {
    module.def("export", &Export, py::arg("source"), py::arg("out_dir"), py::kw_only(), py::arg("sheet") = false,
               "Exports a TT, COD or SS file (a path or a game's Entry) to PNGs and its manifest in out_dir, as tharn "
               "export does (sheet: also the sprite sheet, as --sheet); returns the files written, the manifest last. "
               "Raises NotThisFormat or TooLarge with tharn's message, Damaged for data cut short, OSError for a "
               "failed write; nothing is written then. Runs without the GIL.");
    // The trailing underscore is needed because import is a keyword in Python.
    module.def("import_", &Import, py::arg("manifest"), py::arg("out_dir") = py::none(),
               "Rebuilds the game file a manifest describes from its PNGs, as tharn import does, into out_dir (the "
               "manifest's folder when None); returns the file written. Raises Refused with tharn's message, and "
               "writes nothing, for anything refused. Runs without the GIL.");
}

}  // namespace tharn::python
