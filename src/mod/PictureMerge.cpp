// SPDX-License-Identifier: MIT
#include "mod/PictureMerge.h"

#include <algorithm>
#include <array>
#include <set>
#include <variant>

#include "common/CheckedError.h"
#include "common/MemoryInput.h"
#include "formats/CODWriter.h"
#include "formats/SSReader.h"
#include "formats/SSWriter.h"
#include "formats/TTWriter.h"

namespace tharn {

namespace {

using Bytes = std::vector<std::uint8_t>;
using Colour = std::array<std::uint8_t, 4>;

// The versions of one picture that a merge tells apart by two bytes a pixel.
constexpr std::size_t kMaxVersions = 65535;

// One byte a pixel, row after row: in a frame 10 wide, index 25 is the pixel at x 5, y 2. An empty
// sprite frame keeps its place in the list with no pixels.
struct Frame {
    std::int32_t width = 0;
    std::int32_t height = 0;
    Bytes pixels;
};

// A picture as the merge sees it: what may change part by part (palette
// entries, pixels) and a key of everything else, which may not.
struct Planes {
    // Raw bytes that are only compared for equality and never read back. Whatever a merge cannot
    // carry part by part has to go in here, or a version's change to it would be lost without a
    // conflict.
    std::string layout;
    std::vector<Colour> palette;
    std::vector<Frame> frames;
};

using PictureModel = std::variant<TTImage, CODImage, SSSpriteFile>;

// Copies the value as it lies in memory. That is enough for a key compared only with keys built in
// the same run, so byte order and the width of size_t do not matter.
template <typename T>
void Put(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}
// The length goes in front so that neighbouring runs cannot blur: without it, leftovers of two
// bytes and a trailer of one could give the same key as one and two.
void PutBytes(std::string& key, const Bytes& bytes) {
    Put(key, bytes.size());
    key.append(bytes.begin(), bytes.end());
}

// The header goes into the key field by field, with the palette left out because it is merged by
// entry. Putting the whole header in would make each palette change a change of layout.
Planes PlanesOf(const TTImage& image) {
    Planes planes;
    const TTTHeader& header = image.Header;
    for (std::int32_t field : {header.Magic, header.Width, header.Height, header.TilesAcross, header.TilesDown,
                               header.TileWidth, header.TileHeight})
        Put(planes.layout, field);
    Put(planes.layout, header.Bytes4To7);
    PutBytes(planes.layout, image.TileLeftovers);
    PutBytes(planes.layout, image.Trailing);
    // The four bytes of an entry are compared and merged as one unit; entry 3 takes bytes 12 to 15
    // of the header's palette.
    for (std::size_t entry = 0; entry < kPaletteEntries; ++entry)
        planes.palette.push_back({header.Palette[4 * entry], header.Palette[4 * entry + 1], header.Palette[4 * entry + 2],
                                  header.Palette[4 * entry + 3]});
    planes.frames.push_back({header.Width, header.Height, image.Pixels});
    return planes;
}

// The palette list stays empty for this kind, so the palette steps of a merge have nothing to do.
Planes PlanesOf(const CODImage& image) {
    Planes planes;
    Put(planes.layout, image.Header.Width);
    Put(planes.layout, image.Header.Height);
    planes.frames.push_back({image.Header.Width, image.Header.Height, image.Pixels});
    return planes;
}

// The entries of all palette blocks run on in one list, and the frames of all sprite blocks in
// another, both in file order. Merge counts through the blocks in the same order to put the values
// back, so the two walks must be changed together.
Planes PlanesOf(const SSSpriteFile& file, const std::string& label) {
    Planes planes;
    Put(planes.layout, file.Bytes4To7);
    std::int32_t frame_number = 0;
    for (const SSBlock& block : file.Blocks) {
        // The block's kind is part of the key, so blocks added, removed or put in another order
        // count as a change of layout.
        Put(planes.layout, block.index());
        if (const auto* palette = std::get_if<SSPaletteBlock>(&block)) {
            Put(planes.layout, palette->Header);
            Put(planes.layout, palette->Entries.size());
            for (const SSPaletteEntry& entry : palette->Entries) {
                // The index an entry applies to belongs to the layout; only its colour can be
                // merged. The fourth byte below is a fixed 0 that fills up Colour and is not
                // written back.
                Put(planes.layout, entry.Index);
                planes.palette.push_back({entry.Blue, entry.Green, entry.Red, 0});
            }
        } else if (const auto* unknown = std::get_if<SSUnknownBlock>(&block)) {
            Put(planes.layout, unknown->Header);
            PutBytes(planes.layout, unknown->Body);
        } else {
            const SSSpriteBlock& sprite = std::get<SSSpriteBlock>(block);
            Put(planes.layout, sprite.Bytes0To43());
            Put(planes.layout, sprite.Frames().size());
            for (const SSFrame& frame : sprite.Frames()) {
                const TFrameHeader& header = frame.Header;
                // With the dimensions in the key, ChangesOf compares pixels index by index only
                // between frames of the same width and height.
                Put(planes.layout, header.Width);
                Put(planes.layout, header.Height);
                Put(planes.layout, header.Bytes0To15);
                Put(planes.layout, header.Bytes24To59);
                Bytes pixels;
                if (!IsEmptyFrame(header)) pixels = DecodeFramePixels(header, frame.Packed, label, frame_number);
                planes.frames.push_back({header.Width, header.Height, std::move(pixels)});
                // The number runs on across sprite blocks, so it equals the frame's position in
                // planes.frames, which is also the number that the conflict texts use.
                ++frame_number;
            }
        }
    }
    return planes;
}

// The model and its planes of one file of the kind; CheckedError of the
// readers becomes a refusal.
Result<std::pair<PictureModel, Planes>> ReadPicture(GameFileKind kind, const Bytes& bytes, const std::string& label) {
    MemoryInput input(label, bytes);
    const std::string not_read = "does not read as a " + std::string(KindText(kind)) + " picture";
    try {
        if (kind == GameFileKind::kTT) {
            TTImage image;
            if (ReadTTImage(input, image) != HeaderVerdict::kValid) return Refusal{not_read};
            // The planes are taken before the image is moved into the pair; the other way round
            // they would be read from an emptied image.
            Planes planes = PlanesOf(image);
            return std::pair<PictureModel, Planes>{std::move(image), std::move(planes)};
        }
        if (kind == GameFileKind::kCOD) {
            CODImage image;
            if (ReadCODImage(input, image) != HeaderVerdict::kValid) return Refusal{not_read};
            Planes planes = PlanesOf(image);
            return std::pair<PictureModel, Planes>{std::move(image), std::move(planes)};
        }
        SSSpriteFile file;
        if (ReadSSFile(input, file) != HeaderVerdict::kValid) return Refusal{not_read};
        // PlanesOf decodes the frames' pixels, so it stays inside the try block: a CheckedError
        // from there also becomes a refusal.
        Planes planes = PlanesOf(file, label);
        return std::pair<PictureModel, Planes>{std::move(file), std::move(planes)};
    } catch (const CheckedError& error) {
        return Refusal{not_read + ": " + error.Reason()};
    }
}

// What one version changes of the base, as sparse lists.
struct FrameChanges {
    // The two lists run in parallel, values[i] being the new value of the pixel at[i], with the
    // places in ascending order.
    std::vector<std::uint32_t> at;
    Bytes values;
};
// With layout_changed set, palette and frames are left empty, so the flag has to be tested before
// frames is indexed.
struct VersionChanges {
    bool layout_changed = false;
    std::vector<std::pair<std::uint32_t, Colour>> palette;
    std::vector<FrameChanges> frames;
    Bytes bytes;  // the version's file, taken whole where it is preferred
};

// Compares by position, which makes sense only while both sides have the same shape; that is why a
// change of layout returns first. For base pixels 1, 1, 4, 4 and a version's 1, 2, 4, 9, at
// becomes 1, 3 and values 2, 9.
VersionChanges ChangesOf(const Planes& base, const Planes& version, Bytes bytes) {
    VersionChanges changes;
    changes.bytes = std::move(bytes);
    if (version.layout != base.layout || version.palette.size() != base.palette.size() ||
        version.frames.size() != base.frames.size()) {
        changes.layout_changed = true;
        return changes;
    }
    for (std::uint32_t entry = 0; entry < base.palette.size(); ++entry)
        if (version.palette[entry] != base.palette[entry]) changes.palette.emplace_back(entry, version.palette[entry]);
    for (std::size_t f = 0; f < base.frames.size(); ++f) {
        FrameChanges frame;
        const Bytes& old_pixels = base.frames[f].pixels;
        const Bytes& new_pixels = version.frames[f].pixels;
        for (std::uint32_t i = 0; i < old_pixels.size(); ++i)
            if (new_pixels[i] != old_pixels[i]) {
                frame.at.push_back(i);
                frame.values.push_back(new_pixels[i]);
            }
        changes.frames.push_back(std::move(frame));
    }
    return changes;
}

// Both corners are inclusive. Adding (3, 5) and then (7, 2) gives the text "2 pixels in (3, 2)-(7,
// 5)".
struct Box {
    std::int64_t count = 0;
    std::int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    void Add(std::int32_t x, std::int32_t y) {
        // The first point sets both corners; taking the minimum with the starting zeros would tie
        // each box to the top left of the picture.
        if (count++ == 0) {
            x1 = x2 = x;
            y1 = y2 = y;
            return;
        }
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
    }
    std::string Text() const {
        return std::to_string(count) + (count == 1 ? " pixel" : " pixels") + " in (" + std::to_string(x1) + ", " +
               std::to_string(y1) + ")-(" + std::to_string(x2) + ", " + std::to_string(y2) + ")";
    }
};

std::string ColourText(const Colour& colour) {
    return "blue " + std::to_string(colour[0]) + ", green " + std::to_string(colour[1]) + ", red " +
           std::to_string(colour[2]);
}

// Shows the first eight entries and counts the rest: ten entries end in "and 2 more".
std::string EntryList(const std::vector<std::uint32_t>& entries) {
    constexpr std::size_t kShown = 8;
    std::string text;
    for (std::size_t i = 0; i < std::min(entries.size(), kShown); ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(entries[i]);
    if (entries.size() > kShown) text += " and " + std::to_string(entries.size() - kShown) + " more";
    return text;
}

// Merges one list of values (a frame's pixels, the palette) over its base:
// the versions' sparse changes laid on in turn, the preferred one last and
// over the others. claimed holds who set each place first.
template <typename Value>
struct PlaneMerge {
    std::vector<Value> merged;
    // The version that set each place, plus one (0: none); two bytes a
    // pixel, as pictures may be large (PictureVersions takes no more than
    // kMaxVersions).
    std::vector<std::uint16_t> claimed;
    // Set per place, and cleared again where the preferred version lays its own value.
    std::vector<std::uint8_t> torn;  // set to two values by versions
    // A set, so a version that disagrees at many places is named once, and the conflict's sides
    // come out in ascending order.
    std::set<std::size_t> torn_by;

    // The members are initialised in the order of their declaration, so merged already holds the
    // base when its size is read for the other two.
    explicit PlaneMerge(std::vector<Value> base) : merged(std::move(base)), claimed(merged.size(), 0), torn(merged.size(), 0) {}

    // The first version to change a place sets it, and later ones either agree or tear it. Over a
    // base of 10, version 0 lays 20, version 1 lays 20 and nothing happens, then version 2 lays
    // 30: the place is torn, stays at 20, and torn_by holds 0 and 2 but not 1. A preferred version
    // overrides all that, which settles the place only if no other is laid after it.
    void Lay(std::size_t version, std::uint32_t at, const Value& value, bool preferred) {
        // The mark is one more than the version because 0 means unclaimed. With at most 65535
        // versions the highest mark is 65535, which just fits into 16 bits.
        const auto mark = static_cast<std::uint16_t>(version + 1);
        if (preferred) {
            merged[at] = value;
            torn[at] = 0;
            claimed[at] = mark;
            return;
        }
        if (claimed[at] == 0) {
            merged[at] = value;
            claimed[at] = mark;
        } else if (merged[at] != value) {
            torn[at] = 1;
            torn_by.insert(static_cast<std::size_t>(claimed[at] - 1));
            torn_by.insert(version);
        }
    }
};

}  // namespace

// The base is kept as a full model, to be the pattern for the merged file, while a version is kept
// only as its differences and its original bytes.
struct PictureVersions::Pictures {
    GameFileKind kind;
    PictureModel base_model;
    Planes base;
    std::vector<VersionChanges> versions;
    std::string label;  // of the base, for the frames' decoding
};

PictureVersions::PictureVersions(std::unique_ptr<Pictures> pictures) : pictures_(std::move(pictures)) {}
// The moves and the destructor are defined here because the unique_ptr needs the complete type of
// Pictures to delete it.
PictureVersions::PictureVersions(PictureVersions&&) noexcept = default;
PictureVersions& PictureVersions::operator=(PictureVersions&&) noexcept = default;
PictureVersions::~PictureVersions() = default;

Result<PictureVersions> PictureVersions::Read(GameFileKind kind, const Bytes& base, std::span<const Bytes> versions,
                                              std::span<const std::string> labels) {
    if (versions.size() > kMaxVersions) return Refusal{"more than 65535 versions of one picture", "the game"};
    auto pictures = std::make_unique<Pictures>();
    pictures->kind = kind;
    Result<std::pair<PictureModel, Planes>> read_base = ReadPicture(kind, base, "the game's");
    if (!read_base) return Refusal{"the game's picture " + read_base.Reason(), "the game"};
    pictures->base_model = std::move(read_base.Value().first);
    pictures->base = std::move(read_base.Value().second);
    // The label at i names the version at i, so labels must be at least as long as versions.
    for (std::size_t i = 0; i < versions.size(); ++i) {
        Result<std::pair<PictureModel, Planes>> read = ReadPicture(kind, versions[i], labels[i]);
        if (!read) return Refusal{"its picture " + read.Reason(), labels[i]};
        // Only the differences are kept. The version's decoded planes go at the end of each turn,
        // so the full pixels of just one version are held beside the base's.
        pictures->versions.push_back(ChangesOf(pictures->base, read.Value().second, versions[i]));
    }
    return PictureVersions(std::move(pictures));
}

// The numbers in which are indexes into the versions given to Read. The versions' differences are
// laid over a copy of the base, and a file is encoded only if no place stays torn. With which
// empty nothing is laid, and the result is the base encoded again.
EntryMerge PictureVersions::Merge(std::span<const std::size_t> which, std::optional<std::size_t> prefer,
                                  bool bytes_wanted) const {
    const Pictures& pictures = *pictures_;
    EntryMerge result;
    // A preferred version that is not in which has no effect, as if none had been given.
    const bool preferred_in = prefer && std::count(which.begin(), which.end(), *prefer) > 0;
    // A version that changes more than pixels and palette is taken whole or
    // not at all.
    std::vector<std::size_t> relaid;
    for (std::size_t version : which)
        if (pictures.versions[version].layout_changed) relaid.push_back(version);
    if (!relaid.empty()) {
        // Once a layout differs the pixels no longer line up, so the preferred version's file is
        // taken whole, even if its own layout is the base's. If version 0 was resized and version
        // 1 is preferred, the result is version 1's file and nothing of version 0.
        if (preferred_in) {
            if (bytes_wanted) result.bytes = pictures.versions[*prefer].bytes;
            return result;
        }
        MergeConflict conflict{"the picture's size or layout", {}};
        for (std::size_t version : which)
            conflict.sides.push_back({version, pictures.versions[version].layout_changed ? "changed" : "pixels changed"});
        result.conflicts.push_back(std::move(conflict));
        return result;
    }
    // Lay counts on this order: the preferred version clears the torn marks of those before it,
    // and one laid after it could tear the place again.
    std::vector<std::size_t> order;  // the preferred version last
    for (std::size_t version : which)
        if (!preferred_in || version != *prefer) order.push_back(version);
    if (preferred_in) order.push_back(*prefer);

    PlaneMerge<Colour> palette(pictures.base.palette);
    for (std::size_t version : order)
        for (const auto& [at, colour] : pictures.versions[version].palette)
            palette.Lay(version, at, colour, preferred_in && version == *prefer);
    // Each torn palette entry makes a conflict of its own, so that the colours can be shown side
    // by side.
    for (std::uint32_t entry = 0; entry < palette.torn.size(); ++entry) {
        if (!palette.torn[entry]) continue;
        MergeConflict conflict{"palette entry " + std::to_string(entry), {}};
        // Goes through which again and not the marks, as torn_by does not say which entry was
        // torn. Versions that agree on a colour are listed too; those that left the entry alone
        // are not.
        for (std::size_t version : which)
            for (const auto& [at, colour] : pictures.versions[version].palette)
                if (at == entry) conflict.sides.push_back({version, ColourText(colour)});
        result.conflicts.push_back(std::move(conflict));
    }

    std::vector<Bytes> frames;
    const bool several_frames = pictures.kind == GameFileKind::kSS;
    for (std::size_t f = 0; f < pictures.base.frames.size(); ++f) {
        const Frame& base = pictures.base.frames[f];
        // Starts from a copy of the base's pixels, so places that no version touched keep the
        // base's value.
        PlaneMerge<std::uint8_t> pixels(base.pixels);
        for (std::size_t version : order) {
            const FrameChanges& changes = pictures.versions[version].frames[f];
            for (std::size_t i = 0; i < changes.at.size(); ++i)
                pixels.Lay(version, changes.at[i], changes.values[i], preferred_in && version == *prefer);
        }
        // The torn pixels of a frame are drawn together in one conflict with their count and
        // bounding box, since one conflict a pixel could run into thousands.
        Box torn;
        for (std::uint32_t i = 0; i < pixels.torn.size(); ++i)
            if (pixels.torn[i])
                torn.Add(static_cast<std::int32_t>(i % static_cast<std::uint32_t>(base.width)),
                         static_cast<std::int32_t>(i / static_cast<std::uint32_t>(base.width)));
        if (torn.count > 0) {
            MergeConflict conflict{(several_frames ? "frame " + std::to_string(f) + ": " : std::string()) + torn.Text(), {}};
            for (std::size_t version : pixels.torn_by) conflict.sides.push_back({version, ""});
            result.conflicts.push_back(std::move(conflict));
        }
        // Done for each frame, torn or not, so that frames[f] keeps matching the base's frame f.
        frames.push_back(std::move(pixels.merged));
    }
    // Leaves bytes empty on a conflict. A caller that only wants to know whether the versions fit
    // together is spared the encoding.
    if (!result.conflicts.empty() || !bytes_wanted) return result;

    // Only a starting value; each of the three branches below replaces it.
    Result<Bytes> encoded = Refusal{""};
    if (const auto* tt = std::get_if<TTImage>(&pictures.base_model)) {
        // The base's model is copied because the merge is const and may be run again with other
        // versions. Taking the other parts from the base loses nothing, as the versions laid on it
        // all have the same layout key.
        TTImage image = *tt;
        image.Pixels = std::move(frames[0]);
        // The way back from PlanesOf: entry 3 is written to bytes 12 to 15 of the header's
        // palette.
        for (std::size_t entry = 0; entry < palette.merged.size(); ++entry)
            std::copy(palette.merged[entry].begin(), palette.merged[entry].end(), image.Header.Palette.begin() + 4 * entry);
        encoded = EncodeTT(image);
    } else if (const auto* cod = std::get_if<CODImage>(&pictures.base_model)) {
        CODImage image = *cod;
        image.Pixels = std::move(frames[0]);
        encoded = EncodeCOD(image);
    } else {
        SSSpriteFile file = std::get<SSSpriteFile>(pictures.base_model);
        // Both counters run on across the blocks, as in PlanesOf; starting them anew for each
        // block would put colours and pixels into the wrong places.
        std::size_t entry = 0, f = 0;
        std::optional<Refusal> unset;
        for (SSBlock& block : file.Blocks) {
            if (auto* palette_block = std::get_if<SSPaletteBlock>(&block)) {
                for (SSPaletteEntry& stored : palette_block->Entries) {
                    stored.Blue = palette.merged[entry][0];
                    stored.Green = palette.merged[entry][1];
                    stored.Red = palette.merged[entry][2];
                    ++entry;
                }
            } else if (auto* sprite = std::get_if<SSSpriteBlock>(&block)) {
                for (std::size_t i = 0; i < sprite->Frames().size(); ++i, ++f) {
                    const Frame& base = pictures.base.frames[f];
                    // An unchanged frame is not set again and so keeps the packed data it has in
                    // the base. Empty frames end here too, as their pixels are empty on both
                    // sides.
                    if (frames[f] == base.pixels) continue;
                    if (Result<void> set = sprite->SetFramePixels(i, base.width, base.height, frames[f]); !set)
                        unset = set.Refused();
                }
            }
        }
        encoded = unset ? Result<Bytes>(*unset) : EncodeSS(file);
    }
    if (!encoded) {
        // A picture that cannot be written is reported as a conflict without sides, as no single
        // version is the cause.
        result.conflicts.push_back({"the merged picture cannot be written: " + encoded.Reason(), {}});
        return result;
    }
    result.bytes = std::move(encoded).Value();
    return result;
}

// Describes one version against the base, without regard to the others: at most one line for the
// palette and one for each changed frame. A version equal to the base gives an empty list.
std::vector<std::string> PictureVersions::Changes(std::size_t version) const {
    const Pictures& pictures = *pictures_;
    const VersionChanges& changes = pictures.versions[version];
    if (changes.layout_changed) return {"its size or layout changed"};
    std::vector<std::string> lines;
    if (!changes.palette.empty()) {
        std::vector<std::uint32_t> entries;
        for (const auto& [at, colour] : changes.palette) entries.push_back(at);
        lines.push_back((entries.size() == 1 ? "palette entry " : "palette entries ") + EntryList(entries) + " changed");
    }
    for (std::size_t f = 0; f < changes.frames.size(); ++f) {
        const FrameChanges& frame = changes.frames[f];
        // Besides leaving out unchanged frames, this keeps those without pixels, whose width may
        // be 0, away from the division below.
        if (frame.at.empty()) continue;
        const std::uint32_t width = static_cast<std::uint32_t>(pictures.base.frames[f].width);
        Box box;
        for (std::uint32_t at : frame.at)
            box.Add(static_cast<std::int32_t>(at % width), static_cast<std::int32_t>(at / width));
        lines.push_back((pictures.kind == GameFileKind::kSS ? "frame " + std::to_string(f) + ": " : std::string()) +
                        box.Text() + " changed");
    }
    return lines;
}

}  // namespace tharn
