// SPDX-License-Identifier: MIT
#include "mod/EntryMerge.h"

#include <algorithm>
#include <exception>

#include "common/GameText.h"
#include "common/MemoryInput.h"
#include "formats/GameFileKind.h"
#include "mod/PictureMerge.h"
#include "scene/DEFExport.h"
#include "scene/DEFParser.h"
#include "scene/SceneMerge.h"
#include "scene/SceneOpening.h"

namespace tharn {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The scene of bytes, or why it does not parse, in the words of the
// viewer's error box.
Result<TDEF> ParseSceneBytes(const Bytes& bytes, const std::string& name) {
    MemoryInput input(name, bytes);
    TDEF def;
    try {
        // The parser can fail by a code or by an exception; both become a Refusal here, so callers
        // have one failure to handle.
        const std::int32_t code = ParseDEF(input, def);
        if (code != 0) return Refusal{"does not parse (" + ParseDEFMessage(code, name) + ")"};
    } catch (const std::exception& error) {
        return Refusal{"does not parse (" + std::string(error.what()) + ")"};
    }
    return def;
}

// The scene writer's bytes of a merged scene, or why they would not read
// back as it: a hotspot whose feet_y stands without feet_x is not written.
Result<Bytes> SceneBytes(const TDEF& def, const std::string& name) {
    std::vector<std::string> lines;
    ExportDEF(def, lines);
    const std::string text = DEFFileText(lines);
    Bytes bytes(text.begin(), text.end());
    const Result<TDEF> again = ParseSceneBytes(bytes, name);
    // The written text is parsed again and compared with the model, so anything the writer drops
    // or alters is refused here and never returned as merged bytes.
    if (!again || again.Value() != def) return Refusal{"the merged scene would not read back as merged"};
    return bytes;
}

}  // namespace

// What Read prepares once for every later Merge and Changes. versions, labels and, for a scene,
// scenes share one index, the version number that callers use. base_scene and scenes are filled
// for scenes only, pictures for TT, COD and SS only; any other kind has just its bytes.
struct EntryVersions::Versions {
    std::string name;
    GameFileKind kind = GameFileKind::kOther;
    Bytes base;
    std::vector<Bytes> versions;
    std::vector<std::string> labels;
    TDEF base_scene;
    std::vector<TDEF> scenes;
    std::optional<PictureVersions> pictures;
};

// The constructor, the moves and the destructor are defined here because unique_ptr needs the
// complete Versions to destroy it. A moved-from object holds null and may only be assigned to or
// destroyed.
EntryVersions::EntryVersions(std::unique_ptr<Versions> versions) : versions_(std::move(versions)) {}
EntryVersions::EntryVersions(EntryVersions&&) noexcept = default;
EntryVersions& EntryVersions::operator=(EntryVersions&&) noexcept = default;
EntryVersions::~EntryVersions() = default;

// Stops at the first version that does not read. labels must hold one label per version, as a
// failing version's label is looked up by its index.
Result<EntryVersions> EntryVersions::Read(const std::string& name, Bytes base, std::vector<Bytes> versions,
                                          std::vector<std::string> labels) {
    auto read = std::make_unique<Versions>();
    read->name = name;
    read->kind = KindOfName(name);
    if (read->kind == GameFileKind::kScene) {
        Result<TDEF> base_scene = ParseSceneBytes(base, name);
        if (!base_scene) return Refusal{"the game's scene " + base_scene.Reason(), "the game"};
        read->base_scene = std::move(base_scene).Value();
        for (std::size_t i = 0; i < versions.size(); ++i) {
            Result<TDEF> scene = ParseSceneBytes(versions[i], name);
            if (!scene) return Refusal{"its scene " + scene.Reason(), labels[i]};
            read->scenes.push_back(std::move(scene).Value());
        }
    } else if (read->kind == GameFileKind::kTT || read->kind == GameFileKind::kCOD || read->kind == GameFileKind::kSS) {
        Result<PictureVersions> pictures = PictureVersions::Read(read->kind, base, versions, labels);
        if (!pictures) return pictures.Refused();
        read->pictures.emplace(std::move(pictures).Value());
    }
    // Moved last, because the parsing above still reads these vectors.
    read->base = std::move(base);
    read->versions = std::move(versions);
    read->labels = std::move(labels);
    return EntryVersions(std::move(read));
}

// Narrows the versions to the distinct changed ones, and then merges by kind: pictures through
// PictureVersions, scenes through MergeScenes, the rest as whole blocks of bytes. Conflicts are
// reported with the version numbers of Read, not with positions in the narrowed lists.
EntryMerge EntryVersions::Merge(std::span<const std::size_t> which_given, std::optional<std::size_t> prefer,
                                bool bytes_wanted) const {
    const Versions& read = *versions_;
    std::vector<std::size_t> which(which_given.begin(), which_given.end());
    if (which.empty())
        for (std::size_t i = 0; i < read.versions.size(); ++i) which.push_back(i);
    // A preference for a version outside the chosen subset is dropped, so that version cannot
    // decide a merge it is not part of.
    if (prefer && std::find(which.begin(), which.end(), *prefer) == which.end()) prefer.reset();
    // One version for each distinct set of new bytes that is not the base's;
    // the preferred one stands for its bytes.
    std::vector<std::size_t> distinct;
    // Say version 0 equals the base, 1 and 2 hold the same bytes, 3 holds others, and prefer is 2:
    // 0 is skipped, 1 is added, 2 takes the place of 1, 3 is added, which gives {2, 3}. Without
    // the swap the preferred version would be missing from the list and its preference lost.
    for (std::size_t version : which) {
        if (read.versions[version] == read.base) continue;
        auto same = std::find_if(distinct.begin(), distinct.end(),
                                 [&](std::size_t d) { return read.versions[d] == read.versions[version]; });
        if (same == distinct.end()) distinct.push_back(version);
        else if (prefer == version) *same = version;
    }
    EntryMerge result;
    // With at most one real change there is nothing to merge. The bytes are handed on as they are,
    // not through the scene writer, so a lone mod's text keeps its layout.
    if (distinct.size() <= 1) {
        if (bytes_wanted) result.bytes = distinct.empty() ? read.base : read.versions[distinct.front()];
        return result;
    }
    if (read.pictures) return read.pictures->Merge(distinct, prefer, bytes_wanted);
    if (read.kind != GameFileKind::kScene) {
        if (prefer) {
            if (bytes_wanted) result.bytes = read.versions[*prefer];
            return result;
        }
        // Bytes of an unknown structure cannot be combined, so the whole entry is one conflict,
        // each side told by its size alone.
        MergeConflict conflict{"its bytes", {}};
        for (std::size_t version : distinct)
            conflict.sides.push_back({version, std::to_string(read.versions[version].size()) + " other bytes"});
        result.conflicts.push_back(std::move(conflict));
        return result;
    }
    std::vector<TDEF> scenes;
    std::optional<std::size_t> preferred_scene;
    // MergeScenes counts within the list it is given, so prefer is translated to a position: with
    // distinct {2, 3} and prefer 3, preferred_scene is 1. The conflict loop below translates back
    // through distinct, where side 1 is version 3 again.
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        scenes.push_back(read.scenes[distinct[i]]);
        if (prefer == distinct[i]) preferred_scene = i;
    }
    const SceneMergeResult merged = MergeScenes(read.base_scene, scenes, preferred_scene);
    for (const SceneConflict& conflict : merged.conflicts) {
        MergeConflict shown{GameTextToUtf8(conflict.place), {}};
        for (const SceneSideValue& side : conflict.sides)
            shown.sides.push_back({distinct[side.side], GameTextToUtf8(side.value)});
        result.conflicts.push_back(std::move(shown));
    }
    // A scene with open conflicts is not written at all, so bytes stays empty.
    if (!result.conflicts.empty()) return result;
    // Written and read back even for check: it is cheap, and check must
    // refuse what merge would.
    Result<Bytes> bytes = SceneBytes(merged.merged, read.name);
    // A conflict without sides: the failure belongs to the merged whole and not to one version,
    // and ConflictText then shows the reason alone.
    if (!bytes) result.conflicts.push_back({bytes.Reason(), {}});
    else if (bytes_wanted) result.bytes = std::move(bytes).Value();
    return result;
}

std::vector<std::string> EntryVersions::Changes(std::size_t version) const {
    const Versions& read = *versions_;
    // An empty list means the version changes nothing; a version with other bytes gets at least
    // one line from the scene branch and from the size line at the end.
    if (read.versions[version] == read.base) return {};
    if (read.kind == GameFileKind::kScene) {
        std::vector<std::string> lines;
        for (const std::string& line : DescribeSceneChanges(read.base_scene, read.scenes[version]))
            lines.push_back(GameTextToUtf8(line));
        // Bytes that differ in their layout alone (blanks, line ends) give the
        // same model.
        if (lines.empty()) lines.push_back("its text, not its scene");
        return lines;
    }
    if (read.pictures) return read.pictures->Changes(version);
    return {"its bytes: " + std::to_string(read.base.size()) + " -> " + std::to_string(read.versions[version].size()) +
            " bytes"};
}

// A reference into this object, not a copy: it ends with the object. The index is not checked and
// must be below Count().
const Bytes& EntryVersions::VersionBytes(std::size_t version) const { return versions_->versions[version]; }
std::size_t EntryVersions::Count() const { return versions_->versions.size(); }

}  // namespace tharn
