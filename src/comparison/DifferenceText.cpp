// SPDX-License-Identifier: MIT
#include "comparison/DifferenceText.h"

#include "common/CountedNoun.h"
#include "common/GameText.h"

namespace tharn {

namespace {

// Puts an entry's difference into one line of words. DifferenceLine picks the form; for a changed
// entry ChangedPhrases chooses between the phrases of a scene, of pictures or of plain bytes, and
// Joined runs them together with semicolons. The small functions below each word one kind of value
// or change and keep no state. Everything is built from the finished EntryDifference, so no entry
// is read here.
std::string Joined(const std::vector<std::string>& phrases, const char* between) {
    std::string text;
    for (const std::string& phrase : phrases) text += (text.empty() ? "" : between) + phrase;
    return text;
}

// Conversion comes before escaping. That works byte by byte, because in UTF-8 the bytes of a quote
// or backslash never occur inside a longer character. A stored a"b is shown as "a\"b".
std::string Quoted(const std::string& stored) {
    std::string text = "\"";
    for (const char c : GameTextToUtf8(stored)) {
        if (c == '"' || c == '\\') text += '\\';
        text += c;
    }
    return text + "\"";
}

std::string ValueText(const SceneValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
    return Quoted(std::get<std::string>(value));
}

// std::to_string writes a minus itself, so only the plus is added. Zero counts as positive and
// reads "+0".
std::string Signed(std::int64_t value) { return (value >= 0 ? "+" : "") + std::to_string(value); }

std::string Pair(std::int64_t x, std::int64_t y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

std::string Change(const ValueChange& change) {
    return change.key + " " + ValueText(change.old_value) + " -> " + ValueText(change.new_value);
}

// Added and changed hotspots are named by their new number, removed ones by their old number, the
// only one they have.
std::string HotspotPhrase(const HotspotDifference& hotspot) {
    switch (hotspot.change) {
        case ListChange::kAdded: {
            const THotspot& is = hotspot.new_hotspot;
            return "hotspot " + std::to_string(hotspot.new_number) + " " + Quoted(is.name) + " added at " +
                   Pair(is.x1, is.y1) + "-" + Pair(is.x2, is.y2);
        }
        case ListChange::kRemoved:
            return "hotspot " + std::to_string(hotspot.old_number) + " " + Quoted(hotspot.old_hotspot.name) + " removed";
        // The changed case leaves the switch for the longer wording below. With no default label,
        // a compiler can warn when a new ListChange is not handled.
        case ListChange::kChanged: break;
    }
    std::string phrase = "hotspot " + std::to_string(hotspot.new_number) + " " + Quoted(hotspot.new_hotspot.name);
    // The old number is told only when it differs, as when the third hotspot has become the
    // second: "hotspot 2 ... (was 3)".
    if (hotspot.old_number != hotspot.new_number) phrase += " (was " + std::to_string(hotspot.old_number) + ")";
    std::vector<std::string> parts;
    if (hotspot.Moved()) parts.push_back("moved by (" + Signed(hotspot.moved_x) + ", " + Signed(hotspot.moved_y) + ")");
    if (hotspot.Resized())
        parts.push_back("resized by (" + Signed(hotspot.resized_x) + ", " + Signed(hotspot.resized_y) + ")");
    for (const ValueChange& key : hotspot.keys) parts.push_back(Change(key));
    return phrase + ": " + Joined(parts, ", ");
}

std::string RailPhrase(const RailPointDifference& point) {
    switch (point.change) {
        case ListChange::kAdded:
            return "rail point " + std::to_string(point.new_number) + " " + Pair(point.new_point.x, point.new_point.y) +
                   " added";
        case ListChange::kRemoved:
            return "rail point " + std::to_string(point.old_number) + " " + Pair(point.old_point.x, point.old_point.y) +
                   " removed";
        case ListChange::kChanged: break;
    }
    // The new coordinate is widened before the subtraction, so two 32-bit values far apart cannot
    // overflow: 2147483647 less -1 gives +2147483648.
    return "rail point " + std::to_string(point.new_number) + " moved by (" +
           Signed(std::int64_t{point.new_point.x} - point.old_point.x) + ", " +
           Signed(std::int64_t{point.new_point.y} - point.old_point.y) + ")";
}

std::string DepthsText(const TDepths& depths) {
    std::string text = "(";
    for (std::size_t i = 0; i < depths.size(); ++i) text += (i > 0 ? ", " : "") + std::to_string(depths[i]);
    return text + ")";
}

std::string BytesPhrase(const EntryDifference& difference) {
    // Equal sizes are told once, "1000 bytes"; otherwise the first number goes without its noun,
    // "1000 -> 1024 bytes".
    std::string phrase = difference.old_size == difference.new_size
                             ? Counted(difference.old_size, "byte", "bytes")
                             : std::to_string(difference.old_size) + " -> " + Counted(difference.new_size, "byte", "bytes");
    // The offset counts from 0, so a difference in the very first byte is "at byte 0".
    return phrase + ", first difference at byte " + std::to_string(difference.first_difference);
}

std::string SizeText(std::int32_t width, std::int32_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::string PixelsPhrase(const PictureDifference& difference) {
    // The box has to be tested before it is dereferenced. A frame that changed its size may come
    // here without one.
    if (!difference.box) return "no pixel changed";
    const PixelBox& box = *difference.box;
    // With a single changed pixel both corners of the box are the same point, so one pair is
    // enough.
    if (difference.pixels_changed == 1) return "1 pixel changed at " + Pair(box.left, box.top);
    return std::to_string(difference.pixels_changed) + " pixels changed in " + Pair(box.left, box.top) + "-" +
           Pair(box.right, box.bottom);
}

std::string PaletteWords(std::size_t entries) { return "palette " + Counted(entries, "entry", "entries") + " changed"; }

std::string FrameLabel(const EntryDifference& entry, const PictureChange& picture) {
    std::string label = "frame " + std::to_string(picture.frame);
    // sprite_blocks counts the blocks of the new side only. When a file goes from two blocks to
    // one, frames removed from the second have block 1 while sprite_blocks is 1, and the second
    // test still gets their block named.
    if (entry.sprite_blocks > 1 || picture.block > 0) label = "block " + std::to_string(picture.block) + " " + label;
    return label;
}

std::string FramePhrase(const EntryDifference& entry, const PictureChange& picture) {
    const PictureDifference& d = picture.difference;
    const std::string label = FrameLabel(entry, picture);
    if (picture.change == ListChange::kAdded) return label + " added (" + SizeText(d.new_width, d.new_height) + ")";
    if (picture.change == ListChange::kRemoved) return label + " removed (" + SizeText(d.old_width, d.old_height) + ")";
    std::string phrase = label;
    // The sizes are given only when they differ; a frame that kept its size goes straight to its
    // pixels.
    if (d.Resized()) phrase += " " + SizeText(d.old_width, d.old_height) + " -> " + SizeText(d.new_width, d.new_height);
    return phrase + ": " + PixelsPhrase(d);
}

std::vector<std::string> PicturePhrases(const EntryDifference& entry) {
    std::vector<std::string> phrases;
    if (entry.kind == GameFileKind::kSS) {
        // Palettes are compared only for blocks that both sides have, so with sprite_blocks at 1
        // the block can only be 0 and need not be named.
        for (const PaletteChange& palette : entry.palettes)
            phrases.push_back((entry.sprite_blocks > 1 ? "block " + std::to_string(palette.block) + " " : "") +
                              PaletteWords(palette.entries));
        for (const PictureChange& picture : entry.pictures)
            if (!picture.palette_only) phrases.push_back(FramePhrase(entry, picture));
        return phrases;
    }
    for (const PaletteChange& palette : entry.palettes) phrases.push_back(PaletteWords(palette.entries));
    for (const PictureChange& picture : entry.pictures)
        if (!picture.palette_only && !picture.difference.Empty() && picture.difference.box)
            phrases.push_back(PixelsPhrase(picture.difference));
    return phrases;
}

// "TT 320x200", "TT 320x200 -> 640x480", "SS".
std::string PictureHeading(const EntryDifference& entry) {
    std::string heading(KindText(entry.kind));
    // Sprite frames each tell their own size in FramePhrase, so the heading has none. The test for
    // an empty list guards the call of front() below.
    if (entry.kind == GameFileKind::kSS || entry.pictures.empty()) return heading;
    const PictureDifference& d = entry.pictures.front().difference;
    heading += " " + SizeText(d.old_width, d.old_height);
    if (d.Resized()) heading += " -> " + SizeText(d.new_width, d.new_height);
    return heading;
}

// Gives at least one phrase in every case, so the line never ends at its colon. The order of the
// tests matters: the wording in bytes at the end is for entries with no format to look into, or
// whose format could not be read.
std::vector<std::string> ChangedPhrases(const EntryDifference& entry) {
    if (entry.scene) {
        std::vector<std::string> phrases = ScenePhrases(*entry.scene);
        // The bytes differ but nothing that was compared does, so the line says that and falls
        // back on the place of the first differing byte.
        if (phrases.empty()) return {"the same scene, written otherwise: " + BytesPhrase(entry)};
        // Only the first phrase takes the prefix, since the phrases are joined into a single line
        // behind it.
        phrases.front() = "scene: " + phrases.front();
        return phrases;
    }
    if (entry.pictures_read) {
        std::vector<std::string> phrases = PicturePhrases(entry);
        if (phrases.empty()) return {std::string(KindText(entry.kind)) + ": the same pictures, written otherwise: " + BytesPhrase(entry)};
        phrases.front() = PictureHeading(entry) + ": " + phrases.front();
        return phrases;
    }
    std::vector<std::string> phrases{BytesPhrase(entry)};
    // The reason follows the byte phrase, so an entry whose format could not be read still tells
    // where it differs.
    if (!entry.not_read.empty()) phrases.push_back(entry.not_read);
    return phrases;
}

}  // namespace

// An empty result means that no compared value differs; ChangedPhrases tests for that before it
// touches the first phrase.
std::vector<std::string> ScenePhrases(const SceneDifference& difference) {
    std::vector<std::string> phrases;
    for (const ValueChange& field : difference.fields) phrases.push_back(Change(field));
    for (const RailPointDifference& point : difference.rails) phrases.push_back(RailPhrase(point));
    if (difference.depths_changed)
        phrases.push_back("depths " + DepthsText(difference.old_depths) + " -> " + DepthsText(difference.new_depths));
    for (const HotspotDifference& hotspot : difference.hotspots) phrases.push_back(HotspotPhrase(hotspot));
    return phrases;
}

std::string DifferenceLine(const EntryDifference& difference) {
    switch (difference.change) {
        case EntryChange::kAdded: return "added " + difference.name + " (" + Counted(difference.new_size, "byte", "bytes") + ")";
        case EntryChange::kRemoved: return "removed " + difference.name + " (" + Counted(difference.old_size, "byte", "bytes") + ")";
        // Added and removed entries need only a size; a changed one goes on to the phrases.
        case EntryChange::kChanged: break;
    }
    return "changed " + difference.name + ": " + Joined(ChangedPhrases(difference), "; ");
}

}  // namespace tharn
