// SPDX-License-Identifier: MIT
#include "atlas/GameExport.h"

#include <map>
#include <memory>
#include <optional>

#include "atlas/AtlasPages.h"
#include "atlas/AtlasText.h"
#include "atlas/EarlierAtlas.h"
#include "atlas/EntryExtraction.h"
#include "atlas/SceneDrawing.h"
#include "common/CheckedError.h"
#include "common/FileInput.h"
#include "common/MemoryBudget.h"
#include "common/OrderedWork.h"
#include "common/PathSeparators.h"
#include "common/Platform.h"
#include "roundtrip/ExportNames.h"
#include "roundtrip/RoundTrip.h"

namespace tharn {

namespace {

// The progress line's names of the two passes.
constexpr const char* kExtractionPhase = "extracting (1/2)";
constexpr const char* kPicturesPhase = "pictures and scenes (2/2)";

bool IsPicture(GameFileKind kind) {
    return kind == GameFileKind::kTT || kind == GameFileKind::kCOD || kind == GameFileKind::kSS;
}

std::string LastComponentOf(const std::string& path) {
    const std::size_t separator = LastSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// One folder below png/, made and opened by the output, as tharn export's
// core sees it: the files of a picture's export are created in it as every
// other file of the atlas is, exclusively and without following a link, and
// named by their paths below the output folder.
class PNGFolder final : public ExportFolder {
public:
    PNGFolder(const SafeFolder& folder, std::string relative) : folder_(folder), relative_(std::move(relative)) {}
    std::string Shown() const override { return relative_; }
    std::string PathOf(const std::string& name) const override { return relative_ + "/" + name; }
    Result<void> Make() override { return {}; }  // the output made it
    std::unique_ptr<FileOutput> Create(const std::string& name) override {
        int error = 0;
        std::unique_ptr<FileOutput> file = FileOutput::TryCreateIn(folder_, name, PathOf(name), &error);
        if (file == nullptr) throw CheckedError(PathOf(name), "cannot create file: " + SystemReason(error));
        return file;
    }

private:
    const SafeFolder& folder_;
    std::string relative_;
};

// What the work on one entry leaves for its report on the calling thread.
struct EntryWork {
    std::vector<std::string> pngs;
    std::size_t frames = 0;
    std::optional<DrawnScene> drawn;
    std::optional<Refusal> failure;
};

class GameExport {
public:
    GameExport(const Catalogue& catalogue, const GameExportRequest& request,
               const std::function<void(const Refusal&)>& report, ProgressSink* progress)
        : catalogue_(catalogue),
          request_(request),
          output_(request.output_folder),
          prefix_(output_.PathOf("")),
          report_(report),
          progress_(progress) {}

    GameExportOutcome Run() {
        if (const Result<void> cleared = ClearEarlierAtlas(output_); !cleared)
            throw CheckedError(cleared.Refused().file, cleared.Reason());
        Contents().hash_file = LastComponentOf(catalogue_.HashFile());
        for (const AtlasMod& mod : request_.mods)
            Contents().mods.push_back(AtlasMod{LastComponentOf(mod.file), mod.name, mod.version});
        // Two passes, each shown from 0 to all under its own name: the
        // extraction, as tharn hag extract shows it, then the pictures and
        // scenes entry by entry.
        counts_.phase = kExtractionPhase;
        counts_.files_total = catalogue_.Entries().size();
        for (const CatalogueEntry& entry : catalogue_.Entries())
            counts_.bytes_total += entry.size > 0 ? static_cast<std::uint64_t>(entry.size) : 0;
        Update();
        ExtractAll();
        // The pool reads this copy only; the reports change the contents.
        extracted_ = Contents().entries;
        counts_.phase = kPicturesPhase;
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
        const Refusal failure{reason, entry.archive + ":" + entry.name};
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
            const Result<void> extracted = ExtractEntry(catalogue_, i, place, file_claims_, output_);
            Contents().entries.push_back(entry);
            if (!extracted) {
                Fail(Contents().entries.back(), extracted.Reason());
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

    // The pool's workers write each picture's export into its png/ folder,
    // which the output makes and opens here, on this thread, as it does all
    // its folders. Two pictures of one folder with one base name
    // ("room.tt", "ROOM.cod") would export to the same files: the later one
    // is refused, as tharn export refuses it.
    void PreparePNGFolder(std::size_t i) {
        Result<const SafeFolder*> folder = output_.MakeFolders(PNGLevels(i));
        if (folder) {
            std::vector<std::string> manifest = PNGLevels(i);
            manifest.push_back(ExportManifestName(places_[i].file));
            const AtlasEntry& entry = Contents().entries[i];
            const std::string earlier = manifest_claims_.Claim(manifest, entry.archive + ":" + entry.name);
            if (!earlier.empty()) folder = Refusal{kOverwritesEarlierExport + earlier};
        }
        png_folders_.emplace(i, std::move(folder));
    }

    std::vector<std::string> PNGLevels(std::size_t i) const {
        std::vector<std::string> levels{"png"};
        levels.insert(levels.end(), places_[i].folders.begin(), places_[i].folders.end());
        return levels;
    }

    // Runs on the pool: reads the catalogue's entries, files/ and what
    // ExtractAll left (extracted_, places_, png_folders_), and writes into
    // the folders png_folders_ holds.
    EntryWork Work(std::size_t i) const {
        const ExportTurnEnd turn_end(claims_, i);
        EntryWork work;
        const AtlasEntry& entry = extracted_[i];
        if (entry.file.empty()) return work;
        try {
            if (IsPicture(entry.kind)) ExportPicture(i, work);
            else if (entry.kind == GameFileKind::kScene) DrawSceneOf(i, work);
        } catch (const CheckedError& error) {
            work.failure = Refusal{error.Reason()};
        }
        return work;
    }

    // Straight from the catalogue: the entry's bytes are read where the
    // archive holds them, as often as the pictures are exported.
    void ExportPicture(std::size_t i, EntryWork& work) const {
        const Result<const SafeFolder*>& folder = png_folders_.at(i);
        if (!folder) {
            work.failure = folder.Refused();
            return;
        }
        Result<std::unique_ptr<Input>> input = catalogue_.OpenEntry(i);
        if (!input) {
            work.failure = Refusal{input.Reason()};
            return;
        }
        PNGFolder target(*folder.Value(), JoinPath(PNGLevels(i)));
        // A picture that would land on another's names ("walker_3.tt" on a
        // frame of "walker.ss") is refused as tharn export refuses it.
        const AtlasEntry& entry = extracted_[i];
        ExportOptions options;
        options.claim = ExportClaim{&claims_, i, entry.archive + ":" + entry.name};
        Result<ExportOutcome> exported = ExportGameFile(*input.Value(), places_[i].file, target, options);
        if (!exported) {
            work.failure = Refusal{exported.Reason()};
            return;
        }
        work.pngs = std::move(exported.Value().written);
        work.frames = exported.Value().frames;
    }

    void DrawSceneOf(std::size_t i, EntryWork& work) const {
        const AtlasEntry& entry = extracted_[i];
        Result<std::unique_ptr<FileInput>> opened = FileInput::OpenWithReason(prefix_ + entry.file);
        if (!opened) throw CheckedError(entry.file, opened.Reason());
        std::unique_ptr<FileInput> input = std::move(opened).Value();
        const ExtractedAssets source(catalogue_, extracted_, prefix_);
        work.drawn = DrawScene(*input, entry.archive + ":" + entry.name, source, &scene_budget_, &backgrounds_);
    }

    void Report(std::size_t i, EntryWork& work) {
        AtlasEntry& entry = Contents().entries[i];
        entry.pngs = std::move(work.pngs);
        entry.frames = work.frames;
        Contents().written.insert(Contents().written.end(), entry.pngs.begin(), entry.pngs.end());
        if (work.drawn) AddScene(i, *work.drawn);
        if (work.failure) Fail(entry, work.failure->reason);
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
        if (!drawn.background_png->empty()) {
            try {
                output_.WriteFile(stem + ".png", *drawn.background_png);
                Contents().written.push_back(stem + ".png");
                output_.WriteFile(stem + "-overlays.png", drawn.overlays_png);
                Contents().written.push_back(stem + "-overlays.png");
                output_.WriteFile(stem + "-thumbnail.png", drawn.thumbnail_png);
                Contents().written.push_back(stem + "-thumbnail.png");
                scene.background_png = stem + ".png";
                scene.overlays_png = stem + "-overlays.png";
                scene.thumbnail_png = stem + "-thumbnail.png";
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
    const std::function<void(const Refusal&)>& report_;
    ProgressSink* progress_;
    GameExportOutcome outcome_;
    std::vector<EntryPlace> places_;
    std::vector<AtlasEntry> extracted_;  // the entries as files/ holds them
    // The png/ folder of each picture extracted, or why it has none.
    std::map<std::size_t, Result<const SafeFolder*>> png_folders_;
    // The first entry of each path below files/.
    EntryPathClaims file_claims_;
    // The first entry of each manifest path (letter case ignored, as for files/).
    EntryPathClaims manifest_claims_;
    // The names in png/ that the pictures claim, in the entries' order.
    mutable ExportClaims claims_;
    // The scenes drawn at once share this much memory whatever -j is: a
    // scene over an 8192 x 8192 background needs more, and is drawn alone.
    mutable MemoryBudget scene_budget_{std::uint64_t{256} << 20};
    // Each background read once for the scenes drawn over it.
    mutable SharedBackgrounds backgrounds_;
    ProgressCounts counts_;
};

}  // namespace

GameExportOutcome ExportGame(const Catalogue& catalogue, const GameExportRequest& request,
                             const std::function<void(const Refusal&)>& report_failure, ProgressSink* progress) {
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
