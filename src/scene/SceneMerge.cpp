// SPDX-License-Identifier: MIT
#include "scene/SceneMerge.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>

#include "scene/SceneValues.h"

namespace tharn {

namespace {

// The largest table of the alignment of one run of hotspots; a longer run
// (thousands of hotspots changed at once) is paired by position instead,
// which costs no memory.
constexpr std::size_t kMaxAlignmentCells = std::size_t{1} << 22;

// For each hotspot of the base, its place in a version (none: removed), and
// for each gap of the base (before hotspot g; gap n at the end) the version's
// hotspots added there, in order.
struct HotspotAlignment {
    // Holds one entry per base hotspot. The places that are set rise along with the base's order,
    // since pairs never cross; building added_before relies on that.
    std::vector<std::optional<std::size_t>> version_of_base;
    // Holds one entry more than the base has hotspots, so additions behind the last one have a gap
    // of their own. The numbers are indices into the version's list.
    std::vector<std::vector<std::size_t>> added_before;
};

using SameHotspot = std::function<bool(const THotspot&, const THotspot&)>;

bool SameName(const THotspot& a, const THotspot& b) { return a.name == b.name; }
bool SameRectangle(const THotspot& a, const THotspot& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// A pair of half-open ranges, begin included and end not, in indices of the whole lists. An empty
// side has begin equal to end.
struct Run {
    std::size_t base_begin, base_end, version_begin, version_end;
};

// Pairs are found in three passes of weakening evidence, each looking only inside the runs the
// stronger pass left between its pairs. Nothing is returned: the result is written into the
// caller's vector, where an entry left unset means that no partner was found.
class Aligner {
public:
    Aligner(const THotspots& base, const THotspots& version, std::vector<std::optional<std::size_t>>& pairs)
        : base_(base), version_(version), pairs_(pairs) {}

    // Pairs the run's hotspots by the rule of the given level (0 name, 1
    // rectangle, 2 position), then the runs left between pairs by the next.
    void Align(Run run, int level) {
        const std::size_t base_count = run.base_end - run.base_begin;
        const std::size_t version_count = run.version_end - run.version_begin;
        // With one side empty there is nothing to pair: base hotspots left here count as removed,
        // version hotspots as added. The return also keeps the division below from dividing by
        // zero.
        if (base_count == 0 || version_count == 0) return;
        // Dividing instead of multiplying keeps the test from overflowing. The limit is 4194304
        // cells, so a run of 2048 by 2048 still gets a table, while 2049 by 2048 is paired by
        // position.
        if (level >= 2 || base_count > kMaxAlignmentCells / version_count) {
            // At level 2 position counts as evidence only when both sides are equally long. With
            // two base hotspots against three of the version none is paired: the two are removed
            // and the three added. A run too large for the table is paired as far as the shorter
            // side reaches, whatever the lengths.
            if (base_count == version_count || level < 2)
                for (std::size_t i = 0; i < std::min(base_count, version_count); ++i)
                    pairs_[run.base_begin + i] = run.version_begin + i;
            return;
        }
        const SameHotspot same = level == 0 ? SameHotspot(SameName) : SameHotspot(SameRectangle);
        std::vector<std::pair<std::size_t, std::size_t>> common = LongestCommon(run, same);
        std::size_t base_at = run.base_begin, version_at = run.version_begin;
        // Each pair splits the run. Say the base has door, window, key and the version has door,
        // pane, key: names pair door and key, and the run between them, window against pane, goes
        // to the rectangle rule. If the rectangle differs too, the position rule pairs them, one
        // against one.
        for (const auto& [b, v] : common) {
            Align({base_at, b, version_at, v}, level + 1);
            pairs_[b] = v;
            base_at = b + 1;
            version_at = v + 1;
        }
        // The stretch behind the last pair has no pair to close it, so it is handled here. When
        // the rule found no pair at all, this is the whole run again, one level further.
        Align({base_at, run.base_end, version_at, run.version_end}, level + 1);
    }

private:
    // The longest common subsequence of the run under same, as pairs in
    // order (the classic table, filled from the end).
    std::vector<std::pair<std::size_t, std::size_t>> LongestCommon(Run run, const SameHotspot& same) const {
        const std::size_t rows = run.base_end - run.base_begin, columns = run.version_end - run.version_begin;
        // The extra row and column stay zero and stand for an exhausted side, so the fill can read
        // i + 1 and j + 1 without a bounds check.
        std::vector<std::uint32_t> table((rows + 1) * (columns + 1), 0);
        auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return table[i * (columns + 1) + j]; };
        // A cell holds the length of the best pairing of everything from i and j onwards. It needs
        // the cells below and to the right, so both loops run downwards; the test i-- > 0 lets the
        // unsigned counters stop at zero without wrapping.
        for (std::size_t i = rows; i-- > 0;)
            for (std::size_t j = columns; j-- > 0;)
                at(i, j) = same(base_[run.base_begin + i], version_[run.version_begin + j])
                               ? at(i + 1, j + 1) + 1
                               : std::max(at(i + 1, j), at(i, j + 1));
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
        // The walk from the front follows the lengths to recover the pairs themselves. Both
        // indices only grow, which is why the pairs come out in order and never cross.
        for (std::size_t i = 0, j = 0; i < rows && j < columns;) {
            if (same(base_[run.base_begin + i], version_[run.version_begin + j])) {
                pairs.emplace_back(run.base_begin + i, run.version_begin + j);
                ++i;
                ++j;
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                ++i;
            } else {
                ++j;
            }
        }
        return pairs;
    }

    const THotspots& base_;
    const THotspots& version_;
    // Refers to version_of_base of the alignment being built, so pairs already set for the common
    // front and back stay in place.
    std::vector<std::optional<std::size_t>>& pairs_;
};

// The alignment is made per version against the base alone, so the versions of a merge never
// influence each other's pairs.
HotspotAlignment AlignHotspots(const THotspots& base, const THotspots& version) {
    HotspotAlignment alignment;
    alignment.version_of_base.assign(base.size(), std::nullopt);
    alignment.added_before.assign(base.size() + 1, {});
    // The hotspots both begin and end with are paired before the table, so
    // that a few changes in a long list cost little.
    std::size_t front = 0;
    // Whole hotspots must be equal here, not just their names, so a changed hotspot ends the
    // stretch and is left to the aligner.
    while (front < base.size() && front < version.size() && base[front] == version[front]) {
        alignment.version_of_base[front] = front;
        ++front;
    }
    std::size_t back = 0;
    // The front's hotspots are taken off both limits so that none is paired twice. With base A, A
    // and version A, the front takes the version's only A, and the back then has nothing left to
    // compare.
    while (back < base.size() - front && back < version.size() - front &&
           base[base.size() - 1 - back] == version[version.size() - 1 - back]) {
        alignment.version_of_base[base.size() - 1 - back] = version.size() - 1 - back;
        ++back;
    }
    Aligner(base, version, alignment.version_of_base)
        .Align({front, base.size() - back, front, version.size() - back}, 0);
    // What no base hotspot took is added right behind the last paired one
    // in front of it.
    std::vector<bool> taken(version.size(), false);
    for (const std::optional<std::size_t>& place : alignment.version_of_base)
        if (place) taken[*place] = true;
    std::size_t gap = 0;
    // The pairs turned round, from version index to base index, to find the gap behind each paired
    // hotspot.
    std::map<std::size_t, std::size_t> base_of_version;
    for (std::size_t b = 0; b < base.size(); ++b)
        if (alignment.version_of_base[b]) base_of_version[*alignment.version_of_base[b]] = b;
    // With base A, B and version A, X, B, the paired A sets gap to 1 and X lands in
    // added_before[1], in front of B. Version hotspots in front of the first paired one stay in
    // gap 0.
    for (std::size_t v = 0; v < version.size(); ++v) {
        if (taken[v]) {
            gap = base_of_version[v] + 1;
            continue;
        }
        alignment.added_before[gap].push_back(v);
    }
    return alignment;
}

// --- the texts of values ---------------------------------------------------

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
std::string Number(std::int32_t value) { return std::to_string(value); }
// The sign is written even for zero, giving "+0". The parameter has 64 bits because the difference
// of two 32-bit coordinates may not fit in 32.
std::string Signed(std::int64_t value) { return (value >= 0 ? "+" : "") + std::to_string(value); }

// Takes the index from zero and shows it from one.
std::string HotspotPlace(std::size_t index, const THotspot& hotspot) {
    return "hotspot " + std::to_string(index + 1) + " " + Quoted(hotspot.name);
}

// --- the keys a merge takes one by one ---------------------------------------

// One key of a scene or of a hotspot: how to compare, copy and show it.
template <typename Owner>
struct Key {
    const char* name;
    std::function<bool(const Owner&, const Owner&)> same;
    std::function<void(Owner&, const Owner&)> copy;
    std::function<std::string(const Owner&)> text;
};

// Builds the key of a single field from a pointer to that member. The template arguments are
// spelled out at the calls because Field cannot be deduced through a std::function parameter from
// a lambda.
template <typename Owner, typename Field>
Key<Owner> MemberKey(const char* name, Field Owner::*field, std::function<std::string(const Field&)> text) {
    return {name, [field](const Owner& a, const Owner& b) { return a.*field == b.*field; },
            [field](Owner& to, const Owner& from) { to.*field = from.*field; },
            [field, text](const Owner& owner) { return text(owner.*field); }};
}

std::string RailsText(const TRails& rails) {
    std::string text;
    for (const TRailPoint& point : rails) text += (text.empty() ? "(" : " (") + Number(point.x) + ", " + Number(point.y) + ")";
    return text.empty() ? "none" : text;
}

// The list's order is the order of conflicts and of described changes. Hotspots are absent because
// they need aligning before they can be compared.
const std::vector<Key<TDEF>>& SceneKeys() {
    static const std::vector<Key<TDEF>> keys = {
        MemberKey<TDEF, std::string>("scene", &TDEF::scene, [](const std::string& v) { return v; }),
        MemberKey<TDEF, std::string>("artbase", &TDEF::artbase, Quoted),
        MemberKey<TDEF, std::int32_t>("frontscale", &TDEF::frontscale, Number),
        MemberKey<TDEF, std::int32_t>("backscale", &TDEF::backscale, Number),
        MemberKey<TDEF, std::int32_t>("fronty", &TDEF::fronty, Number),
        MemberKey<TDEF, std::int32_t>("backy", &TDEF::backy, Number),
        MemberKey<TDEF, TRails>("rails", &TDEF::rails, RailsText),
        MemberKey<TDEF, TDepths>("depths", &TDEF::depths, [](const TDepths& v) { return "(" + DepthsText(v) + ")"; }),
    };
    return keys;
}

// The rectangle and the feet are points and edges of one thing each, so
// each is one key: two versions that move one hotspot differently conflict
// rather than give it the edges of both.
const std::vector<Key<THotspot>>& HotspotKeys() {
    static const std::vector<Key<THotspot>> keys = {
        {"rectangle", SameRectangle,
         [](THotspot& to, const THotspot& from) {
             to.x1 = from.x1;
             to.y1 = from.y1;
             to.x2 = from.x2;
             to.y2 = from.y2;
         },
         [](const THotspot& h) {
             return "(" + Number(h.x1) + ", " + Number(h.y1) + ")-(" + Number(h.x2) + ", " + Number(h.y2) + ")";
         }},
        MemberKey<THotspot, std::string>("sprite", &THotspot::sprite, Quoted),
        MemberKey<THotspot, std::string>("name", &THotspot::name, Quoted),
        MemberKey<THotspot, std::string>("verb", &THotspot::verb, Quoted),
        MemberKey<THotspot, std::string>("prep", &THotspot::prep, Quoted),
        {"feet", [](const THotspot& a, const THotspot& b) { return a.feet_x == b.feet_x && a.feet_y == b.feet_y; },
         [](THotspot& to, const THotspot& from) {
             to.feet_x = from.feet_x;
             to.feet_y = from.feet_y;
         },
         [](const THotspot& h) {
             // Only both coordinates at -1 read as "none"; with one of them at -1 the pair is
             // shown as numbers.
             return h.feet_x == -1 && h.feet_y == -1 ? std::string("none")
                                                      : "(" + Number(h.feet_x) + ", " + Number(h.feet_y) + ")";
         }},
        MemberKey<THotspot, std::int32_t>("syntax", &THotspot::syntax, Number),
        MemberKey<THotspot, std::int32_t>("facing", &THotspot::facing, Number),
        MemberKey<THotspot, std::int32_t>("cursor", &THotspot::cursor, Number),
    };
    return keys;
}

// --- the merge ----------------------------------------------------------------

class SceneMerger {
public:
    SceneMerger(const TDEF& base, std::span<const TDEF> versions, std::optional<std::size_t> prefer)
        : base_(base), versions_(versions), prefer_(prefer) {}

    // Scene keys go first, so their conflicts precede those of the hotspots. The result is moved
    // out at the end, so a merger serves for one run.
    SceneMergeResult Run() {
        // Starting from a copy of the base means that a key nobody changed, or one in conflict,
        // needs no further work to hold the base's value.
        result_.merged = base_;
        std::vector<const TDEF*> owners;
        for (const TDEF& version : versions_) owners.push_back(&version);
        MergeKeys(SceneKeys(), base_, owners, result_.merged, "");
        MergeHotspots();
        return std::move(result_);
    }

private:
    // Each key of merged (a copy of base) takes the value the versions
    // (null: takes no part) change it to.
    template <typename Owner>
    void MergeKeys(const std::vector<Key<Owner>>& keys, const Owner& base, const std::vector<const Owner*>& owners,
                   Owner& merged, const std::string& place) {
        for (const Key<Owner>& key : keys) {
            // Keeps the first side that brought each new value. With base 100 and versions 90,
            // 100, 90 it holds just side 0, and 90 is taken without a conflict; with 90, 90, 80 it
            // holds sides 0 and 2, which is a conflict.
            std::vector<std::size_t> changers;  // one per distinct new value
            bool preferred = false;
            for (std::size_t side = 0; side < owners.size(); ++side) {
                if (owners[side] == nullptr || key.same(*owners[side], base)) continue;
                // Set only when the preferred version itself changed the key. One that left the
                // base's value has no say, so a conflict among the others remains. An empty
                // prefer_ equals no side.
                if (prefer_ == side) preferred = true;
                const bool known = std::any_of(changers.begin(), changers.end(),
                                               [&](std::size_t c) { return key.same(*owners[c], *owners[side]); });
                if (!known) changers.push_back(side);
            }
            if (changers.empty()) continue;
            if (changers.size() == 1 || preferred) {
                // Dereferencing prefer_ is sound here because preferred is true only after it
                // matched a side.
                key.copy(merged, *owners[preferred ? *prefer_ : changers.front()]);
                continue;
            }
            SceneConflict conflict{place.empty() ? key.name : place + ": " + key.name, key.text(base), {}};
            // Lists every side that changed the key, including those that agree, so 90, 90, 80
            // gives three entries rather than two.
            for (std::size_t side = 0; side < owners.size(); ++side)
                if (owners[side] != nullptr && !key.same(*owners[side], base))
                    conflict.sides.push_back({side, key.text(*owners[side])});
            result_.conflicts.push_back(std::move(conflict));
        }
    }

    void MergeHotspots() {
        std::vector<HotspotAlignment> alignments;
        for (const TDEF& version : versions_) alignments.push_back(AlignHotspots(base_.hotspots, version.hotspots));
        THotspots merged;
        // Walks the gaps and the base's hotspots in turn, additions first. The loop runs one step
        // past the last hotspot, for what was added at the end.
        for (std::size_t gap = 0; gap <= base_.hotspots.size(); ++gap) {
            AddAdditions(alignments, gap, merged);
            if (gap < base_.hotspots.size()) MergeHotspot(alignments, gap, merged);
        }
        result_.merged.hotspots = std::move(merged);
    }

    void AddAdditions(const std::vector<HotspotAlignment>& alignments, std::size_t gap, THotspots& merged) {
        // The search for an identical hotspot starts here, so only additions at this same gap
        // count as duplicates. An equal hotspot merged earlier does not suppress one.
        const std::size_t first = merged.size();
        for (std::size_t side = 0; side < versions_.size(); ++side)
            for (std::size_t index : alignments[side].added_before[gap]) {
                const THotspot& added = versions_[side].hotspots[index];
                if (std::find(merged.begin() + static_cast<std::ptrdiff_t>(first), merged.end(), added) == merged.end())
                    merged.push_back(added);
            }
    }

    void MergeHotspot(const std::vector<HotspotAlignment>& alignments, std::size_t index, THotspots& merged) {
        const THotspot& base = base_.hotspots[index];
        // One entry per side, null where the version removed the hotspot, so that positions still
        // match side numbers in MergeKeys.
        std::vector<const THotspot*> owners;
        std::vector<std::size_t> removers, changers;
        for (std::size_t side = 0; side < versions_.size(); ++side) {
            const std::optional<std::size_t> place = alignments[side].version_of_base[index];
            owners.push_back(place ? &versions_[side].hotspots[*place] : nullptr);
            if (!place) removers.push_back(side);
            else if (*owners.back() != base) changers.push_back(side);
        }
        const std::string place = HotspotPlace(index, base);
        if (!removers.empty()) {
            const bool prefer_removal = prefer_ && std::count(removers.begin(), removers.end(), *prefer_) > 0;
            const bool prefer_change = prefer_ && std::count(changers.begin(), changers.end(), *prefer_) > 0;
            // A removal stands without conflict when the other versions left the hotspot as it
            // was, and also when the preferred version is a remover. Leaving without adding to
            // merged is what removes it.
            if (changers.empty() || prefer_removal) return;
            // When the preferred version is a changer, the removal is overruled and the keys are
            // merged below, the removers taking no part. Otherwise the whole hotspot is one
            // conflict and the base's stays.
            if (!prefer_change) {
                SceneConflict conflict{place, "", {}};
                for (std::size_t side : removers) conflict.sides.push_back({side, "removed"});
                for (std::size_t side : changers)
                    conflict.sides.push_back({side, "changed: " + Join(DescribeHotspot(base, *owners[side]))});
                result_.conflicts.push_back(std::move(conflict));
                merged.push_back(base);
                return;
            }
        }
        THotspot hotspot = base;
        MergeKeys(HotspotKeys(), base, owners, hotspot, place);
        merged.push_back(hotspot);
    }

    static std::string Join(const std::vector<std::string>& parts) {
        std::string text;
        for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
        return text;
    }

public:
    // The keys of a hotspot that a version changes, "verb \"look\" -> \"peer\"".
    static std::vector<std::string> DescribeHotspot(const THotspot& base, const THotspot& version) {
        std::vector<std::string> changes;
        for (const Key<THotspot>& key : HotspotKeys()) {
            if (key.same(base, version)) continue;
            const bool same_size = base.x2 - base.x1 == version.x2 - version.x1 && base.y2 - base.y1 == version.y2 - version.y1;
            // A rectangle that kept its width and height is told as a move: x1 from 10 to 20 with
            // y1 unchanged gives "moved by (+10, +0)". One that changed size shows both
            // rectangles.
            if (std::string(key.name) == "rectangle" && same_size)
                changes.push_back("moved by (" + Signed(std::int64_t{version.x1} - base.x1) + ", " +
                                  Signed(std::int64_t{version.y1} - base.y1) + ")");
            else
                changes.push_back(std::string(key.name) + " " + key.text(base) + " -> " + key.text(version));
        }
        return changes;
    }

private:
    // The base and the versions are borrowed, so the caller's objects must outlive the run.
    const TDEF& base_;
    std::span<const TDEF> versions_;
    std::optional<std::size_t> prefer_;
    SceneMergeResult result_;
};

}  // namespace

SceneMergeResult MergeScenes(const TDEF& base, std::span<const TDEF> versions, std::optional<std::size_t> prefer) {
    return SceneMerger(base, versions, prefer).Run();
}

std::vector<std::string> DescribeSceneChanges(const TDEF& base, const TDEF& version) {
    std::vector<std::string> changes;
    for (const Key<TDEF>& key : SceneKeys())
        if (!key.same(base, version))
            changes.push_back(std::string(key.name) + ": " + key.text(base) + " -> " + key.text(version));
    // Uses the same alignment as the merge, so both agree on which hotspots count as added,
    // removed or changed.
    const HotspotAlignment alignment = AlignHotspots(base.hotspots, version.hotspots);
    for (std::size_t gap = 0; gap <= base.hotspots.size(); ++gap) {
        for (std::size_t index : alignment.added_before[gap])
            changes.push_back(HotspotPlace(index, version.hotspots[index]) + " added");
        if (gap == base.hotspots.size()) break;
        const std::string place = HotspotPlace(gap, base.hotspots[gap]);
        const std::optional<std::size_t> kept = alignment.version_of_base[gap];
        if (!kept) {
            changes.push_back(place + " removed");
            continue;
        }
        for (const std::string& change : SceneMerger::DescribeHotspot(base.hotspots[gap], version.hotspots[*kept]))
            changes.push_back(place + ": " + change);
    }
    return changes;
}

}  // namespace tharn
