// SPDX-License-Identifier: MIT
#include "atlas/GameExport.h"

#include <map>
#include <memory>
#include <optional>

#include "atlas/AtlasPages.h"
#include "atlas/AtlasText.h"
#include "atlas/EntryExtraction.h"
#include "atlas/SceneDrawing.h"
#include "common/CheckedError.h"
#include "common/FileInput.h"
#include "common/OrderedWork.h"
#include "common/PathSeparators.h"
#include "roundtrip/RoundTrip.h"

namespace tharn {

namespace {

bool IsPicture(EntryKind kind) { return kind == EntryKind::kTT || kind == EntryKind::kCOD || kind == EntryKind::kSS; }

std::string LastComponentOf(const std::string& path) {
    const std::size_t separator = LastSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// What the work on one entry leaves for its report on the calling thread.
struct EntryWork {
    std::vector<std::string> pngs;
    std::size_t frames = 0;
    std::optional<DrawnScene> drawn;
    std::string failure;
};

class GameExport {
public:
    GameExport(const Catalogue& catalogue, const GameExportRequest& request,
               const std::function<void(const AtlasFailure&)>& report, ProgressSink* progress)
        : catalogue_(catalogue),
          request_(request),
          output_(request.output_folder),
          prefix_(output_.PathOf("")),
          report_(report),
          progress_(progress) {}

    GameExportOutcome Run() {
        Contents().hash_file = LastComponentOf(catalogue_.HashFile());
        // Two passes, each shown from 0 to all: the extraction, as tharn hag
        // extract shows it, then the pictures and scenes entry by entry.
        counts_.files_total = catalogue_.Entries().size();
        for (const CatalogueEntry& entry : catalogue_.Entries())
            counts_.bytes_total += entry.size > 0 ? static_cast<std::uint64_t>(entry.size) : 0;
        Update();
        ExtractAll();
        // The pool reads this copy only; the reports change the contents.
        extracted_ = Contents().entries;
        counts_.files_done = 0;
        counts_.bytes_done = 0;
        Update();
        std::vector<EntryWork> works(catalogue_.Entries().size());
        RunInOrder(
            works.size(), request_.jobs, [&](std::size_t i) { works[i] = Work(i); },
            [&](std::size_t i) {
                Report(i, works[i]);
                works[i] = EntryWork{};
            });
        WriteAtlas(output_, Contents());
        if (progress_) progress_->Finish();
        return std::move(outcome_);
    }

private:
    AtlasContents& Contents() { return outcome_.contents; }

    void Update() {
        if (progress_) progress_->Update(counts_);
    }

    void Fail(AtlasEntry& entry, const std::string& reason) {
        if (entry.failure.empty()) entry.failure = reason;
        const AtlasFailure failure{entry.archive + ":" + entry.name, reason};
        Contents().failures.push_back(failure);
        report_(failure);
    }

    // The files/ folder, one entry after the other on this thread: the
    // archives are read through one shared input each.
    void ExtractAll() {
        const std::vector<CatalogueEntry>& entries = catalogue_.Entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const CatalogueEntry& source = entries[i];
            AtlasEntry entry;
            entry.slot = source.slot;
            entry.archive = GameText(source.archive_name);
            entry.name = GameText(source.stored_name);
            entry.kind = source.kind;
            entry.offset = source.offset;
            entry.size = source.size;
            const EntryPlace place = PlaceOfEntry(source);
            places_.push_back(place);
            const std::string failure = ExtractEntry(catalogue_, i, place, output_);
            Contents().entries.push_back(entry);
            if (!failure.empty()) {
                Fail(Contents().entries.back(), failure);
            } else {
                std::vector<std::string> levels{"files"};
                levels.insert(levels.end(), place.folders.begin(), place.folders.end());
                levels.push_back(place.file);
                Contents().entries.back().file = JoinPath(levels);
                Contents().written.push_back(Contents().entries.back().file);
                if (IsPicture(source.kind)) PreparePNGFolder(i);
            }
            ++counts_.files_done;
            counts_.bytes_done += source.size > 0 ? static_cast<std::uint64_t>(source.size) : 0;
            Update();
        }
    }

    // tharn export's core makes its folders by path; they are made here
    // first, level by level without following links, so that it finds them.
    // Two pictures of one folder with one base name ("room.tt", "room.cod")
    // would export to the same files: the later one is refused, as tharn
    // export refuses it.
    void PreparePNGFolder(std::size_t i) {
        std::string reason;
        if (output_.MakeFolders(PNGLevels(i), reason) != 0) {
            png_folder_failures_[i] = reason;
            return;
        }
        const AtlasEntry& entry = Contents().entries[i];
        const auto [first, fresh] = manifests_.try_emplace(ExportManifestPath(prefix_ + entry.file, PNGOptions(i)), i);
        if (!fresh)
            png_folder_failures_[i] = "its export would overwrite that of " + Contents().entries[first->second].archive +
                                      ":" + Contents().entries[first->second].name;
    }

    ExportOptions PNGOptions(std::size_t i) const {
        ExportOptions options;
        options.output_folder = output_.PathOf(JoinPath(PNGLevels(i)));
        return options;
    }

    std::vector<std::string> PNGLevels(std::size_t i) const {
        std::vector<std::string> levels{"png"};
        levels.insert(levels.end(), places_[i].folders.begin(), places_[i].folders.end());
        return levels;
    }

    // Runs on the pool: reads only files/, the catalogue's table and
    // extracted_.
    EntryWork Work(std::size_t i) const {
        const ExportTurnEnd turn_end(claims_, i);
        EntryWork work;
        const AtlasEntry& entry = extracted_[i];
        if (entry.file.empty()) return work;
        try {
            if (IsPicture(entry.kind)) ExportPicture(i, work);
            else if (entry.kind == EntryKind::kScene) DrawSceneOf(i, work);
        } catch (const CheckedError& error) {
            work.failure = error.Reason();
        }
        return work;
    }

    void ExportPicture(std::size_t i, EntryWork& work) const {
        if (const auto failure = png_folder_failures_.find(i); failure != png_folder_failures_.end()) {
            work.failure = failure->second;
            return;
        }
        const AtlasEntry& entry = extracted_[i];
        // A picture that would land on another's names ("walker_3.tt" on a
        // frame of "walker.ss") is refused as tharn export refuses it.
        ExportOptions options = PNGOptions(i);
        options.claim = ExportClaim{&claims_, i, entry.archive + ":" + entry.name};
        const ExportOutcome exported = ExportGameFile(prefix_ + entry.file, options);
        if (exported.failure) {
            work.failure = exported.failure->reason;
            return;
        }
        for (const std::string& written : exported.written)
            work.pngs.push_back(written.substr(0, prefix_.size()) == prefix_ ? written.substr(prefix_.size()) : written);
        work.frames = exported.frames;
    }

    void DrawSceneOf(std::size_t i, EntryWork& work) const {
        const AtlasEntry& entry = extracted_[i];
        std::string reason;
        std::unique_ptr<FileInput> input = FileInput::Open(prefix_ + entry.file, reason);
        if (input == nullptr) throw CheckedError(entry.file, reason);
        const ExtractedAssets source(catalogue_, extracted_, prefix_);
        work.drawn = DrawScene(*input, entry.archive + ":" + entry.name, source);
    }

    void Report(std::size_t i, EntryWork& work) {
        AtlasEntry& entry = Contents().entries[i];
        entry.pngs = std::move(work.pngs);
        entry.frames = work.frames;
        Contents().written.insert(Contents().written.end(), entry.pngs.begin(), entry.pngs.end());
        if (work.drawn) AddScene(i, *work.drawn);
        if (!work.failure.empty()) Fail(entry, work.failure);
        if (entry.failure.empty()) ++outcome_.entries_written;
        ++counts_.files_done;
        counts_.bytes_done += entry.size > 0 ? static_cast<std::uint64_t>(entry.size) : 0;
        Update();
    }

    void AddScene(std::size_t i, DrawnScene& drawn) {
        AtlasScene scene = std::move(drawn.scene);
        scene.entry = i;
        const std::string stem = "scenes/scene-" + std::to_string(Contents().entries[i].slot);
        scene.page = stem + ".html";
        if (!drawn.background_png.empty()) {
            try {
                output_.WriteFile(stem + ".png", drawn.background_png);
                Contents().written.push_back(stem + ".png");
                output_.WriteFile(stem + "-overlays.png", drawn.overlays_png);
                Contents().written.push_back(stem + "-overlays.png");
                scene.background_png = stem + ".png";
                scene.overlays_png = stem + "-overlays.png";
                ++outcome_.scenes_drawn;
            } catch (const CheckedError& error) {
                scene.failure = error.File() + ": " + error.Reason();
            }
        }
        if (!scene.failure.empty()) Fail(Contents().entries[i], scene.failure);
        Contents().scenes.push_back(std::move(scene));
    }

    const Catalogue& catalogue_;
    const GameExportRequest& request_;
    AtlasOutput output_;
    std::string prefix_;
    const std::function<void(const AtlasFailure&)>& report_;
    ProgressSink* progress_;
    GameExportOutcome outcome_;
    std::vector<EntryPlace> places_;
    std::vector<AtlasEntry> extracted_;  // the entries as files/ holds them
    // The entries whose png/ folder could not be made, and why.
    std::map<std::size_t, std::string> png_folder_failures_;
    // The first entry of each manifest path.
    std::map<std::string, std::size_t> manifests_;
    // The names in png/ that the pictures claim, in the entries' order.
    mutable ExportClaims claims_;
    ProgressCounts counts_;
};

}  // namespace

GameExportOutcome ExportGame(const Catalogue& catalogue, const GameExportRequest& request,
                             const std::function<void(const AtlasFailure&)>& report_failure, ProgressSink* progress) {
    GameExport run(catalogue, request, report_failure, progress);
    struct FinishOnExit {
        ProgressSink* sink;
        ~FinishOnExit() {
            if (sink) sink->Finish();
        }
    } finish{progress};
    return run.Run();
}

}  // namespace tharn
