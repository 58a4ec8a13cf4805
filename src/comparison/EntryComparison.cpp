// SPDX-License-Identifier: MIT
#include "comparison/EntryComparison.h"

#include <map>
#include <memory>
#include <utility>

#include "common/CheckedError.h"
#include "common/MemoryInput.h"
#include "common/OrderedWork.h"
#include "comparison/ByteComparison.h"
#include "comparison/GamePictures.h"
#include "scene/DEFParser.h"
#include "scene/SceneOpening.h"

namespace tharn {

namespace {

// Compares two sets of named entries and reports each difference or trouble through callbacks.
// CompareEntrySets merges the names of both sets, has ProbeBytes compare the bytes of names found
// on both sides, and then reports the results. Only entries whose bytes differ go on to
// DescribeProbed, which reads them whole and hands them to DescribeChange; that parses scenes and
// pictures by the kind their name gives. A format that cannot be read does not stop the run: the
// reason lands in not_read and the difference in bytes still stands.
bool IsPicture(GameFileKind kind) {
    return kind == GameFileKind::kTT || kind == GameFileKind::kCOD || kind == GameFileKind::kSS;
}

// Both sides' reasons for a file that one or both could not read as its
// kind: "A: REASON", "B: REASON", or both joined.
std::string NotReadText(const std::string& old_reason, const std::string& new_reason) {
    std::string text;
    if (!old_reason.empty()) text = "A: " + old_reason;
    // The second reason brings its own separator: both together read "A: REASON; B: REASON", the
    // second alone "B: REASON".
    if (!new_reason.empty()) text += (text.empty() ? "B: " : "; B: ") + new_reason;
    return text;
}

// A scene can fail by a refused result, by DEFConversionError or by CheckedError. All three become
// a Refusal here, so a broken scene is described as not read and the comparison goes on.
Result<TDEF> ReadSceneBytes(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    MemoryInput input(name, bytes);
    TDEF def;
    // The bytes are in memory: a checked failure here is the scene's own
    // fault, as is a numeral beyond 32 bits.
    try {
        if (const Result<void> read = ReadScene(input, name, def); !read) return read.Refused();
    } catch (const DEFConversionError& error) {
        return Refusal{error.what()};
    } catch (const CheckedError& error) {
        return Refusal{error.Reason()};
    }
    return def;
}

void DescribeScene(const std::vector<std::uint8_t>& old_bytes, const std::vector<std::uint8_t>& new_bytes,
                   EntryDifference& difference) {
    // Both sides are read before either result is tested, so that not_read can give the reasons of
    // both.
    const Result<TDEF> old_scene = ReadSceneBytes(old_bytes, difference.name);
    const Result<TDEF> new_scene = ReadSceneBytes(new_bytes, difference.name);
    if (!old_scene || !new_scene) {
        difference.not_read = NotReadText(old_scene.Reason(), new_scene.Reason());
        return;
    }
    difference.scene = CompareScenes(old_scene.Value(), new_scene.Value());
}

// The pictures of both sides by their place in the file: (block, frame).
using PicturePlace = std::pair<std::size_t, std::int32_t>;

// Pairs the pictures of both sides by their place and keeps those that differ. The kind and name
// must already be set in difference, as they decide how the bytes are read and what the callback
// is told.
void DescribePictures(const std::vector<std::uint8_t>& old_bytes, const std::vector<std::uint8_t>& new_bytes,
                      const ChangedPictureSink& changed_picture, EntryDifference& difference) {
    const Result<GamePictures> old_read = ReadGamePictures(difference.kind, old_bytes, difference.name);
    const Result<GamePictures> new_read = ReadGamePictures(difference.kind, new_bytes, difference.name);
    if (!old_read || !new_read) {
        difference.not_read = NotReadText(old_read.Reason(), new_read.Reason());
        return;
    }
    const GamePictures& old_pictures = old_read.Value();
    const GamePictures& new_pictures = new_read.Value();
    // Set only once both sides were read. It lets the writers tell "no picture differs" from "the
    // pictures could not be read".
    difference.pictures_read = true;
    difference.sprite_blocks = new_pictures.stored_palettes.size();
    std::map<std::size_t, bool> palette_changed;
    // A block that only one side has offers no palette to compare with; its frames show up below
    // as added or removed.
    const std::size_t both_palettes = std::min(old_pictures.stored_palettes.size(), new_pictures.stored_palettes.size());
    for (std::size_t block = 0; block < both_palettes; ++block) {
        const std::size_t entries =
            ChangedPaletteEntries(old_pictures.stored_palettes[block], new_pictures.stored_palettes[block]);
        if (entries == 0) continue;
        difference.palettes.push_back({block, entries});
        palette_changed[block] = true;
    }
    // Pictures are matched by place, not by likeness. If a frame is put in before frame 2 of
    // frames 0 to 4, places 2 to 4 are compared with shifted frames and place 5 counts as added.
    // The map also sorts the result by block, then frame. Its pointers refer to old_pictures and
    // new_pictures, which outlive it.
    std::map<PicturePlace, std::pair<const GamePicture*, const GamePicture*>> places;
    for (const GamePicture& picture : old_pictures.pictures) places[{picture.block, picture.frame}].first = &picture;
    for (const GamePicture& picture : new_pictures.pictures) places[{picture.block, picture.frame}].second = &picture;
    // An empty picture takes the place of a missing side, so ComparePictures can be called the
    // same way for added and removed pictures.
    const IndexedPicture none;
    for (const auto& [place, sides] : places) {
        const auto [old_picture, new_picture] = sides;
        // One of the two pointers is set for each place, because a place enters the map only
        // through one of the loops above.
        const GamePicture& any = new_picture != nullptr ? *new_picture : *old_picture;
        PictureChange change{any.block, any.frame, any.frame_count, ListChange::kChanged, {}, false, {}};
        const IndexedPicture& was = old_picture != nullptr ? old_picture->picture : none;
        const IndexedPicture& is = new_picture != nullptr ? new_picture->picture : none;
        change.difference = ComparePictures(was, is);
        if (old_picture == nullptr) change.change = ListChange::kAdded;
        else if (new_picture == nullptr) change.change = ListChange::kRemoved;
        else if (change.difference.Empty()) {
            // A picture without a difference of its own is dropped, unless the stored palette of
            // its block changed. It is then kept and marked, so that the reason for listing it is
            // known.
            if (!palette_changed.contains(place.first)) continue;
            change.palette_only = true;
        }
        // The callback may be unset. It is called only for pictures that both sides have,
        // including those marked palette_only, as their change is still kChanged.
        if (changed_picture && change.change == ListChange::kChanged)
            change.written = changed_picture(difference.name, change, was, is);
        difference.pictures.push_back(std::move(change));
    }
}

// The whole entry, whose size the caller checked.
Result<std::vector<std::uint8_t>> ReadWhole(const SetEntry& entry) {
    // The entry is opened anew, because ProbeBytes let go of its inputs when it returned.
    Result<std::unique_ptr<Input>> opened = entry.open();
    if (!opened) return opened.Refused();
    Input& input = *opened.Value();
    input.Seek(0);
    return input.ReadAll();
}

// What the comparison of one name's bytes found, on a worker.
struct Probe {
    // When this is set, the other fields may hold only part of the result and are not to be used.
    std::optional<Refusal> trouble;
    std::int64_t old_size = 0;
    std::int64_t new_size = 0;
    // Without trouble, an empty value here means that the bytes of both sides are equal.
    std::optional<std::uint64_t> first_difference;
};

Refusal OnSide(Refusal refusal, const std::string& label, const std::string& name) {
    // A refusal that already names a file keeps it. Otherwise the label tells which side failed,
    // as in "LABEL: NAME".
    if (refusal.file.empty()) refusal.file = label + ": " + name;
    return refusal;
}

// Runs on a worker, so it reports nothing itself: a refusal or CheckedError is stored in the Probe
// for the reporting step. Both inputs are closed on return, so open files do not pile up with the
// number of names.
Probe ProbeBytes(const std::string& name, const SetEntry& old_entry, const SetEntry& new_entry,
                 const ComparisonOptions& options) {
    Probe probe;
    try {
        Result<std::unique_ptr<Input>> old_input = old_entry.open();
        if (!old_input) {
            probe.trouble = OnSide(old_input.Refused(), options.old_label, name);
            return probe;
        }
        Result<std::unique_ptr<Input>> new_input = new_entry.open();
        if (!new_input) {
            probe.trouble = OnSide(new_input.Refused(), options.new_label, name);
            return probe;
        }
        // The sizes come from the opened inputs, the same ones whose bytes are compared next.
        probe.old_size = static_cast<std::int64_t>(old_input.Value()->Size());
        probe.new_size = static_cast<std::int64_t>(new_input.Value()->Size());
        probe.first_difference = FirstDifference(*old_input.Value(), *new_input.Value());
    } catch (const CheckedError& error) {
        probe.trouble = Refusal{error.Reason(), error.File()};
    }
    return probe;
}

// The description of a changed entry, read whole on both sides; the
// trouble of a side that fails now.
std::optional<EntryDifference> DescribeProbed(const std::string& name, const SetEntry& old_entry,
                                              const SetEntry& new_entry, const Probe& probe,
                                              const ComparisonOptions& options, const ComparisonCallbacks& callbacks) {
    EntryDifference difference;
    difference.name = name;
    difference.kind = KindOfName(name);
    difference.old_size = probe.old_size;
    difference.new_size = probe.new_size;
    // Needs a probe that found a difference; CompareEntrySets returns before this call when there
    // is none.
    difference.first_difference = *probe.first_difference;
    const bool has_format = difference.kind == GameFileKind::kScene || IsPicture(difference.kind);
    // For a name without a known format the probe holds all that can be told, so the entry is not
    // read again.
    if (!has_format) return difference;
    // Tested before ReadWhole, which would put both sides in memory at once. The text below spells
    // the limit out, so it has to change together with kMaxDescribedBytes.
    if (probe.old_size > kMaxDescribedBytes || probe.new_size > kMaxDescribedBytes) {
        difference.not_read = "larger than the 128 MiB whose format is looked into";
        return difference;
    }
    try {
        const Result<std::vector<std::uint8_t>> old_bytes = ReadWhole(old_entry);
        if (!old_bytes) {
            callbacks.trouble(OnSide(old_bytes.Refused(), options.old_label, name));
            return std::nullopt;
        }
        const Result<std::vector<std::uint8_t>> new_bytes = ReadWhole(new_entry);
        if (!new_bytes) {
            callbacks.trouble(OnSide(new_bytes.Refused(), options.new_label, name));
            return std::nullopt;
        }
        // This result replaces the one begun above: its sizes and first difference are worked out
        // again from the bytes just read.
        return DescribeChange(name, old_bytes.Value(), new_bytes.Value(), options.changed_picture);
    } catch (const CheckedError& error) {
        callbacks.trouble(Refusal{error.Reason(), error.File()});
        return std::nullopt;
    }
}

}  // namespace

EntryDifference DescribeChange(const std::string& name, const std::vector<std::uint8_t>& old_bytes,
                               const std::vector<std::uint8_t>& new_bytes, const ChangedPictureSink& changed_picture) {
    EntryDifference difference;
    difference.name = name;
    difference.kind = KindOfName(name);
    difference.old_size = static_cast<std::int64_t>(old_bytes.size());
    difference.new_size = static_cast<std::int64_t>(new_bytes.size());
    // Equal bytes have no first difference and would give 0 here, the same as a difference in the
    // first byte. The caller is expected to pass bytes that differ.
    difference.first_difference = FirstDifference(old_bytes, new_bytes).value_or(0);
    if (difference.kind == GameFileKind::kScene) DescribeScene(old_bytes, new_bytes, difference);
    else if (IsPicture(difference.kind)) DescribePictures(old_bytes, new_bytes, changed_picture, difference);
    return difference;
}

void CompareEntrySets(const EntrySet& old_set, const EntrySet& new_set, const ComparisonOptions& options,
                      const ComparisonCallbacks& callbacks) {
    // The pointers lead into the two sets, which have to stay unchanged until the run is over. A
    // null entry means that the side lacks the name.
    struct Sides {
        const std::string* name = nullptr;
        const SetEntry* old_entry = nullptr;
        const SetEntry* new_entry = nullptr;
    };
    std::vector<Sides> names;
    auto old_at = old_set.begin();
    auto new_at = new_set.begin();
    // Merges two sets sorted by name in one pass. With a and c in the old set and b and c in the
    // new one it gives a (old only), b (new only) and c (both). It depends on both sets iterating
    // in ascending order; otherwise a shared name could be taken for one removed and one added.
    while (old_at != old_set.end() || new_at != new_set.end()) {
        // The tests for the end come first, so that neither iterator is dereferenced once its set
        // is used up.
        if (new_at == new_set.end() || (old_at != old_set.end() && old_at->first < new_at->first)) {
            names.push_back({&old_at->first, &old_at->second, nullptr});
            ++old_at;
        } else if (old_at == old_set.end() || new_at->first < old_at->first) {
            names.push_back({&new_at->first, nullptr, &new_at->second});
            ++new_at;
        } else {
            names.push_back({&old_at->first, &old_at->second, &new_at->second});
            ++old_at;
            ++new_at;
        }
    }
    // Each name has its own slot, made before the work starts. Workers write to different elements
    // of a vector that does not grow, so they need no lock.
    std::vector<Probe> probes(names.size());
    RunInOrder(
        names.size(), options.jobs,
        [&](std::size_t i) {
            // A name on one side only has nothing to compare; its Probe stays empty and the next
            // step does not look into it.
            if (names[i].old_entry != nullptr && names[i].new_entry != nullptr)
                probes[i] = ProbeBytes(*names[i].name, *names[i].old_entry, *names[i].new_entry, options);
        },
        [&](std::size_t i) {
            const Sides& sides = names[i];
            const Probe probe = std::move(probes[i]);
            // Handled before the probe is looked at: an empty probe would otherwise pass for equal
            // bytes and the entry would go unreported.
            if (sides.new_entry == nullptr || sides.old_entry == nullptr) {
                EntryDifference difference;
                difference.name = *sides.name;
                difference.kind = KindOfName(*sides.name);
                difference.change = sides.new_entry == nullptr ? EntryChange::kRemoved : EntryChange::kAdded;
                // Nothing was opened for a one-sided name, so the size is the one listed in its
                // set; the missing side counts as 0.
                difference.old_size = sides.old_entry != nullptr ? sides.old_entry->size : 0;
                difference.new_size = sides.new_entry != nullptr ? sides.new_entry->size : 0;
                callbacks.difference(std::move(difference));
                return;
            }
            if (probe.trouble) {
                callbacks.trouble(*probe.trouble);
                return;
            }
            // Equal entries end here without a callback.
            if (!probe.first_difference) return;
            std::optional<EntryDifference> difference =
                DescribeProbed(*sides.name, *sides.old_entry, *sides.new_entry, probe, options, callbacks);
            // An empty result means that DescribeProbed has already reported the trouble, so
            // nothing more is said about this name.
            if (difference) callbacks.difference(std::move(*difference));
        });
}

}  // namespace tharn
