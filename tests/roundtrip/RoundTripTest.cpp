// SPDX-License-Identifier: MIT
// POSIX only: reads the exported PNG files with Qt, and the Windows build has no Qt
// export then import gives every game file back byte for byte: unchanged,
// re-saved by another program (Qt's PNG writer, as truecolour, 16-bit or
// with its palette reordered), and edited where the edit is allowed.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstring>
#include <variant>

#include "common/MemoryInput.h"
#include "formats/SSReader.h"
#include "formats/TTFormat.h"
#include "png/PNGDecoder.h"
#include "png/PNGEncoder.h"
#include "roundtrip/PictureColours.h"
#include "roundtrip/ExportNames.h"
#include "roundtrip/RoundTrip.h"
#include "roundtrip/RoundTripFixtures.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// The name is a borrowed pointer to a string literal, the bytes are owned. The name's stem becomes
// the stem of the exported files, so "edges.tt" gives "edges.png" and "edges.json".
struct GameFile {
    const char* name;
    Bytes bytes;
};

// Samples and built files together, with the awkward shapes among them: a picture 5 wide and 70
// high, a TT of width 0, a COD layer of 0 x 0, and sprite blocks with an empty frame. The refusal
// table finds its files here by name.
std::vector<GameFile> EveryKind() {
    return {
        {"hall.tt", test::ReadFileBytes(fs::path(THARN_SOURCE_DIR) / "samples/hall.tt")},
        {"hallwalk.cod", test::ReadFileBytes(fs::path(THARN_SOURCE_DIR) / "samples/hallwalk.cod")},
        {"walker.ss", test::ReadFileBytes(fs::path(THARN_SOURCE_DIR) / "samples/walker.ss")},
        {"edges.tt", test::TTWithCutTiles(1)},
        {"tall.tt", test::TTWithCutTiles(2, 5, 70)},
        {"empty.tt", test::TTWithCutTiles(3, 0, 9)},
        {"layer.cod", test::CODPicture(4)},
        {"empty.cod", test::CODPicture(5, 0, 0)},
        {"blocks.ss", test::SSBytes(test::SSWithSeveralBlocks(6))},
        {"fixture.ss", test::ReadFileBytes(fs::path(THARN_SOURCE_DIR) / "tests/data/hostile/palette-unknown-sprites.ss")},
        {"packed-edge.tt", test::ReadFileBytes(fs::path(THARN_SOURCE_DIR) / "tests/data/hostile/small-packed-edge.tt")},
    };
}

// An export of one game file into its own folder, and the import of it.
class RoundTrip {
public:
    // Lays the file into in/ and exports it into out/ at once. The result is kept, not checked, so
    // a test can assert on it; one that doesn't will see a failed export as a failed import.
    explicit RoundTrip(const GameFile& file) : name_(file.name) {
        fs::create_directory(dir_ / "in");
        test::WriteFileBytes(dir_ / "in" / name_, file.bytes);
        exported_ = ExportGameFile((dir_ / "in" / name_).string(), (dir_ / "out").string(), ExportOptions{true});
    }
    const Result<ExportOutcome>& Exported() const { return exported_; }
    // Also takes "" for the folder itself and "../in/x" for the original beside it.
    fs::path Out(const std::string& name) const { return dir_ / "out" / name; }
    fs::path Manifest() const { return Out(ExportBaseName(name_) + ".json"); }
    // Writes to back/, a third folder, so the original in in/ and the imported file can both be
    // read afterwards. The manifest and PNGs are read afresh on each call, so edits made in
    // between count.
    ImportOutcome Import() const { return ImportManifest(Manifest().string(), ImportOptions{(dir_ / "back").string()}); }
    fs::path Imported() const { return dir_ / "back" / name_; }
    // Every PNG of the export that the manifest names.
    std::vector<fs::path> Pictures() const {
        std::vector<fs::path> pictures;
        // A refused export wrote no pictures to list; the empty list keeps callers from asking a
        // refusal for its value.
        if (!exported_) return pictures;
        // "two.sheet.png" ends in ".png" too, so the sheet has to be excluded by its longer
        // ending. Re-saving it would test nothing, as the import goes by the manifest's images.
        for (const std::string& written : exported_.Value().written)
            if (written.ends_with(".png") && !written.ends_with(".sheet.png")) pictures.emplace_back(written);
        return pictures;
    }

private:
    test::TempDir dir_;
    std::string name_;
    // Holds a refusal until the constructor's body has written the input file and can run the
    // export.
    Result<ExportOutcome> exported_ = Refusal{"not exported"};
};

// Imports the trip as it stands now and compares whole files. A failed ASSERT leaves only this
// helper, not the test that called it. The bytes are compared inside EXPECT_TRUE so that a
// mismatch does not print both files.
void ExpectImportGives(const RoundTrip& trip, const Bytes& expected) {
    const ImportOutcome imported = trip.Import();
    ASSERT_FALSE(imported.failure) << imported.failure->file << ": " << imported.failure->reason;
    EXPECT_EQ(imported.written, trip.Imported().string());
    EXPECT_TRUE(test::ReadFileBytes(trip.Imported()) == expected);
}

TEST(RoundTripTest, UnchangedPicturesGiveEveryFileBack) {
    for (const GameFile& file : EveryKind()) {
        SCOPED_TRACE(file.name);
        RoundTrip trip(file);
        ASSERT_TRUE(trip.Exported()) << trip.Exported().Reason();
        ExpectImportGives(trip, file.bytes);
    }
}

// Qt writes what an image editor would: the same pixels in another PNG.
using Resave = void (*)(const fs::path&);
// Replaces the PNG in place and drops its palette, so the import can find the indices only through
// the colours. The re-save functions return void because gtest's ASSERT macros need that.
void AsTrueColour(const fs::path& png) {
    QImage image(QString::fromStdString(png.string()));
    ASSERT_TRUE(image.convertToFormat(QImage::Format_RGB32).save(QString::fromStdString(png.string()), "PNG"));
}
// Each 8-bit component v is spread to v * 257 in 16 bits, so 130 becomes 33410, and the import has
// to come back to the same 8-bit colour.
void AsSixteenBit(const fs::path& png) {
    QImage image(QString::fromStdString(png.string()));
    ASSERT_TRUE(image.convertToFormat(QImage::Format_RGBA64).save(QString::fromStdString(png.string()), "PNG"));
}
// The colours in reverse order, with duplicate entries merged: what a
// palette optimizer does.
void AsReorderedPalette(const fs::path& png) {
    QImage image(QString::fromStdString(png.string()));
    // A grey PNG need not load as Indexed8, and only an indexed image has the colour table that
    // the next step reverses.
    if (image.format() != QImage::Format_Indexed8) image = image.convertToFormat(QImage::Format_Indexed8);
    // Prepending turns the order round and the contains test drops repeats: A, B, A, C becomes C,
    // B, A.
    QList<QRgb> colours;
    for (QRgb colour : image.colorTable())
        if (!colours.contains(colour)) colours.prepend(colour);
    // Every colour of the picture is still in the new table, so each pixel finds its exact colour.
    // ThresholdDither spreads no error to neighbouring pixels, as a diffusing mode might.
    ASSERT_TRUE(image.convertToFormat(QImage::Format_Indexed8, colours, Qt::ThresholdDither)
                    .save(QString::fromStdString(png.string()), "PNG"));
}

TEST(RoundTripTest, PicturesResavedByAnotherProgramGiveTheFileBack) {
    const std::pair<const char*, Resave> resaves[] = {
        {"truecolour", AsTrueColour}, {"16-bit", AsSixteenBit}, {"reordered palette", AsReorderedPalette}};
    for (const auto& [how, resave] : resaves) {
        for (const GameFile& file : EveryKind()) {
            SCOPED_TRACE(std::string(file.name) + " " + how);
            // A fresh export for each pair, since the re-save overwrites the PNGs and a later
            // round would otherwise start from already changed pictures.
            RoundTrip trip(file);
            for (const fs::path& png : trip.Pictures()) resave(png);
            ExpectImportGives(trip, file.bytes);
        }
    }
}

// A picture of greys comes back from grey PNGs of 8 and 16 bits too.
TEST(RoundTripTest, GreyPNGsOfAGreyPictureGiveTheFileBack) {
    test::Draw draw(12);
    // 11 x 6 needs 66 indices, none above 63. Entries 0 to 63 have distinct greys and 64 to 255
    // repeat them, so each pixel's index is the lowest one with its colour and can be told from
    // the grey alone.
    TTPicture picture{11, 6, draw.Some(66, 63), {}};
    for (int i = 0; i < kPaletteEntries; ++i)
        for (int component = 0; component < 3; ++component) picture.Palette[4 * i + component] = static_cast<std::uint8_t>(i % 64);
    const Bytes original = EncodeTT(picture, 4, 4).Value();
    // Grey PNGs carry no palette at all, so the index of a pixel must be found from its level, in
    // 8 bits or 16.
    for (const QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_Grayscale16}) {
        SCOPED_TRACE(format);
        RoundTrip trip({"grey.tt", original});
        const QString png = QString::fromStdString(trip.Out("grey.png").string());
        ASSERT_TRUE(QImage(png).convertToFormat(format).save(png, "PNG"));
        ExpectImportGives(trip, original);
    }
}

TEST(RoundTripTest, PNGColoursWidenSixBitsAndFramesKeepTheirBlocksPalette) {
    const SSSpriteFile file = test::SSWithSeveralBlocks(7);
    RoundTrip trip({"two.ss", test::SSBytes(file)});
    ASSERT_TRUE(trip.Exported());
    // The sprite blocks hold 3 and 12 frames; the second frame of the first is empty and is not
    // counted, which leaves 14.
    EXPECT_EQ(trip.Exported().Value().frames, 14u);
    // Three frames need one digit and twelve need two, hence "two_2" but "two_1_11", where the 1
    // is the number of the sprite block.
    for (const char* name : {"two_0.png", "two_2.png", "two_1_00.png", "two_1_11.png", "two.sheet.png", "two.sheet.json"})
        EXPECT_TRUE(fs::exists(trip.Out(name))) << name;
    EXPECT_FALSE(fs::exists(trip.Out("two_1.png")));  // the empty frame
    // Each PNG's palette is the one before its block, (c << 2) | (c >> 4).
    const std::pair<const char*, std::size_t> pictures[] = {{"two_0.png", 0}, {"two_1_03.png", 3}};
    // The numbers are positions in file.Blocks: palette 0 comes before the first sprite block and
    // palette 3 before the second. Their colours are drawn separately, so a frame exported with
    // the wrong palette is noticed.
    for (const auto& [name, block] : pictures) {
        SCOPED_TRACE(name);
        const QImage image(QString::fromStdString(trip.Out(name).string()));
        // Entry 5 is read from the colour table below, which exists only for an indexed image.
        ASSERT_EQ(image.format(), QImage::Format_Indexed8);
        const SSPaletteEntry entry = std::get<SSPaletteBlock>(file.Blocks[block]).Entries[5];
        auto widened = [](int c) { return (c << 2) | (c >> 4); };
        EXPECT_EQ(image.colorTable()[5], qRgb(widened(entry.Red), widened(entry.Green), widened(entry.Blue)));
    }
}

TEST(RoundTripTest, SixtyThreeIsWhite) {
    TTPicture picture{1, 1, {0}, {}};
    // Shifting 63 left by two gives 252, a little short of white; filling the low bits with the
    // top two, 63 >> 4 = 3, gives 255. The entries not listed are zero.
    picture.Palette = {63, 63, 63, 0};
    RoundTrip trip({"white.tt", EncodeTT(picture, 1, 1).Value()});
    const QImage image(QString::fromStdString(trip.Out("white.png").string()));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
}

// Uses EXPECT, since ASSERT cannot return from a function with a result. After an invalid verdict
// the test is marked failed, but the caller still gets the image as the reader left it.
TTImage ReadTT(const fs::path& path) {
    MemoryInput input(path.string(), test::ReadFileBytes(path));
    TTImage image;
    EXPECT_EQ(ReadTTImage(input, image), HeaderVerdict::kValid);
    return image;
}

// Re-saves as the palette tools do, written with the project's encoder
// from the decoded pixels: the PNG is indexed with a palette of its own.
PNGColor ColourAt(const DecodedPNG& png, std::size_t offset) {
    // The offset counts pixels, not bytes: in a PNG without a palette, pixel 10 starts at byte 40
    // of rgba. Alpha is left out of the colour.
    if (png.Indexed()) {
        const PNGPaletteEntry& entry = png.palette[png.indices[offset]];
        return PNGColor{entry.red, entry.green, entry.blue};
    }
    return PNGColor{png.rgba[4 * offset], png.rgba[4 * offset + 1], png.rgba[4 * offset + 2]};
}
// Overwrites the PNG at the size of the decoded one, so indices must hold width x height values,
// each a position in the palette given here.
void WriteIndexed(const fs::path& path, const DecodedPNG& png, const std::vector<std::uint8_t>& indices,
                  const std::vector<PNGColor>& palette) {
    SaveIndexedPNG(path.string(), IndexedPNGImage{static_cast<std::int32_t>(png.header.width),
                                                  static_cast<std::int32_t>(png.header.height), indices, palette});
}
DecodedPNG Decoded(const fs::path& path) {
    const DecodedPNG png = DecodePNG(test::ReadFileBytes(path));
    EXPECT_TRUE(png.Decoded()) << png.reason;
    return png;
}
// One entry per colour in the order the pixels first show it, as
// ImageMagick's PNG8 and Pillow's adaptive palette give it.
void AsColoursOfFirstUse(const fs::path& path) {
    const DecodedPNG png = Decoded(path);
    std::vector<PNGColor> palette;
    std::vector<std::uint8_t> indices(png.header.width * png.header.height);
    // A new colour goes to the palette's end and its position becomes the index, so A, B, A, C
    // gives 0, 1, 0, 2. The iterator returned by insert is used because the old one may be invalid
    // once the vector grows.
    for (std::size_t offset = 0; offset < indices.size(); ++offset) {
        const PNGColor colour = ColourAt(png, offset);
        auto found = std::find(palette.begin(), palette.end(), colour);
        if (found == palette.end()) found = palette.insert(palette.end(), colour);
        indices[offset] = static_cast<std::uint8_t>(found - palette.begin());
    }
    WriteIndexed(path, png, indices, palette);
}
// The entries in use kept in their order, the others dropped, as an
// optimizer cuts a palette down: an entry of a shared colour may land in
// the place of another entry of that colour.
void AsUsedEntriesOnly(const fs::path& path) {
    const DecodedPNG png = Decoded(path);
    // Works on palettes only, so it suits the TT and SS exports but not a walk layer, whose PNG is
    // grey; that test leaves it out of its list.
    ASSERT_TRUE(png.Indexed());
    std::array<int, 256> place;
    // -1 marks an entry that is dropped. If entries 0, 2 and 5 are in use, their places become 0,
    // 1 and 2. The loop over the pixels below reads only places of used entries, so it never meets
    // the -1.
    place.fill(-1);
    std::vector<PNGColor> palette;
    for (std::size_t i = 0; i < png.palette.size(); ++i)
        if (std::find(png.indices.begin(), png.indices.end(), i) != png.indices.end()) {
            place[i] = static_cast<int>(palette.size());
            palette.push_back(PNGColor{png.palette[i].red, png.palette[i].green, png.palette[i].blue});
        }
    std::vector<std::uint8_t> indices;
    for (std::uint8_t index : png.indices) indices.push_back(static_cast<std::uint8_t>(place[index]));
    WriteIndexed(path, png, indices, palette);
}

// The picture from the reproducer of shared colours: entries 0 and 2 hold
// 10,20,50 and 74,148,114, whose top bits fall away in the 8-bit colour,
// and the first pixels use 0, 1 and 2.
Bytes TTWithSharedColours() {
    TPalette palette{};
    // In file order: blue, green, red, fourth byte. Shifted left by two, 10 gives 40 and 74 gives
    // 296, of which a byte keeps 40; likewise 20 and 148 give 80, and 50 and 114 give 200. So
    // entries 0 and 2 show the same colour.
    const std::uint8_t entries[4][4] = {{10, 20, 50, 0}, {50, 5, 30, 1}, {74, 148, 114, 2}, {0, 40, 0, 3}};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 4; ++c) palette[4 * i + c] = entries[i][c];
    Bytes pixels;
    // 7 leaves 1 and 3 leaves 0 modulo 3, so every row runs 0, 1, 2, 0 and so on. Both entries of
    // the shared colour occur, and entry 3 stays unused for the palette cut to drop.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x) pixels.push_back(static_cast<std::uint8_t>((x * 7 + y * 3) % 3));
    pixels[0] = 0;
    pixels[1] = 1;
    pixels[2] = 2;
    TTImage image;
    image.Header.Magic = kTTMagic;
    image.Header.Width = 16;
    image.Header.Height = 9;
    // One tile of exactly the picture's size, so no tile bytes are left over.
    image.Header.TilesAcross = 1;
    image.Header.TilesDown = 1;
    image.Header.TileWidth = 16;
    image.Header.TileHeight = 9;
    image.Header.Palette = palette;
    image.Pixels = pixels;
    return EncodeTT(image).Value();
}

// Palette blocks of 3 and 16 entries; the first block's frames use
// indices beyond its entries (3 and 255, black like every entry it lacks).
Bytes SSWithShortPalette() {
    test::Draw draw(21);
    SSContents contents;
    contents.PaletteEntries = 0;
    contents.Sprites.push_back({SSFramePicture{4, 2, {0, 1, 2, 3, 255, 3, 1, 255}}, SSFramePicture{3, 1, {255, 0, 3}}});
    // Of these indices only 5 lies within the sixteen entries; 21 and 200 lie beyond them and
    // share one colour, so the PNG's colours alone cannot tell them apart.
    contents.Sprites.push_back({SSFramePicture{2, 2, {5, 21, 5, 200}}});
    const SSSpriteFile built = BuildSSFile(contents).Value();
    SSSpriteFile file;
    // The first block of the built file is not taken over. Each sprite block gets a drawn palette
    // in front of it, and this order decides which palette its frames use.
    file.Blocks.push_back(test::PaletteBlock(draw, 3));
    file.Blocks.push_back(built.Blocks[1]);
    file.Blocks.push_back(test::PaletteBlock(draw, 16));
    file.Blocks.push_back(built.Blocks[2]);
    return test::SSBytes(file);
}

// A colour that several entries share keeps the index each pixel had in
// every PNG whose palette is not the picture's own, indexed ones included.
TEST(RoundTripTest, APaletteCutShortOrMergedKeepsTheIndicesOfSharedColours) {
    const std::pair<const char*, Resave> resaves[] = {{"colours of first use", AsColoursOfFirstUse},
                                                      {"used entries only", AsUsedEntriesOnly}};
    // The files share colours in different ways: through bits lost in the shift, through indices
    // beyond a short palette, and through palettes whose entries repeat every sixteen.
    const GameFile files[] = {{"dots.tt", TTWithSharedColours()},
                              {"short.ss", SSWithShortPalette()},
                              {"edges.tt", test::TTWithCutTiles(13)},
                              {"blocks.ss", test::SSBytes(test::SSWithSeveralBlocks(14))}};
    for (const auto& [how, resave] : resaves) {
        for (const GameFile& file : files) {
            SCOPED_TRACE(std::string(file.name) + " " + how);
            RoundTrip trip(file);
            for (const fs::path& png : trip.Pictures()) resave(png);
            ExpectImportGives(trip, file.bytes);
        }
    }
}

// A walk layer's PNG holds its values as grey levels, which every lossless
// re-save keeps: as a palette of the greys in use, in any order, as
// truecolour or 16-bit grey.
TEST(RoundTripTest, AWalkLayerSurvivesOrdinaryResaves) {
    const std::pair<const char*, Resave> resaves[] = {
        {"colours of first use", AsColoursOfFirstUse}, {"reordered palette", AsReorderedPalette},
        {"truecolour", AsTrueColour}, {"16-bit", AsSixteenBit}};
    const Bytes layer = test::CODPicture(15, 40, 9);
    for (const auto& [how, resave] : resaves) {
        SCOPED_TRACE(how);
        RoundTrip trip({"walk.cod", layer});
        const DecodedPNG exported = Decoded(trip.Out("walk.png"));
        ASSERT_EQ(exported.header.color_type, PNGColorType::kGrey);
        // The layer's values start at byte 4 of the file, and a grey pixel's first rgba byte is
        // its level. ASSERT stops at the first wrong pixel instead of reporting up to 360 of them.
        for (std::size_t offset = 0; offset < 40 * 9; ++offset)
            ASSERT_EQ(exported.rgba[4 * offset], layer[4 + offset]) << offset;
        resave(trip.Out("walk.png"));
        ExpectImportGives(trip, layer);
    }
}

// A manifest written before grey levels names a PNG with layerdump's grey
// palette, which still imports as it did: by its indices, and only so.
TEST(RoundTripTest, AnEarlierWalkLayerManifestImportsItsIndexedPNG) {
    const Bytes layer = test::CODPicture(16, 12, 5);
    RoundTrip trip({"old.cod", layer});
    const Bytes manifest_bytes = test::ReadFileBytes(trip.Manifest());
    const std::string manifest(manifest_bytes.begin(), manifest_bytes.end());
    // The comma and line break before the key belong to the text cut out, so what remains is still
    // valid JSON.
    const std::string grey_key = ",\n  \"layer_png\": \"grey levels\"";
    // Guards the erase below: with the key not found, erase would be called at npos and throw.
    ASSERT_NE(manifest.find(grey_key), std::string::npos) << manifest;
    std::string earlier = manifest;
    earlier.erase(earlier.find(grey_key), grey_key.size());
    test::WriteFileText(trip.Manifest(), earlier);
    // Puts the layer's own values in as palette indices, skipping the file's first 4 bytes. The
    // import right after must take those indices and not the colours they show.
    const PNGPalette grey = LayerPNGPalette();
    SaveIndexedPNG(trip.Out("old.png").string(),
                   IndexedPNGImage{12, 5, std::span<const std::uint8_t>(layer).subspan(4), grey});
    ExpectImportGives(trip, layer);
    // The same picture without its palette: the colours remain but the indices are gone, and as
    // this grey palette repeats colours, the import has to refuse rather than pick one.
    AsTrueColour(trip.Out("old.png"));
    const ImportOutcome refused = trip.Import();
    ASSERT_TRUE(refused.failure);
    EXPECT_EQ(refused.failure->reason,
              "is not an indexed PNG; a COD layer's grey palette repeats colours, so only the indices of an indexed PNG "
              "tell its pixels");
}

// In a truecolour edit, a colour several entries share keeps the index the
// pixel had where it still has that colour, else takes the lowest.
TEST(RoundTripTest, EditedTrueColourTakesTheIndicesOfItsColours) {
    const Bytes original = test::TTWithCutTiles(8);
    RoundTrip trip({"edit.tt", original});
    const TTImage before = ReadTT(trip.Out("../in/edit.tt"));
    QImage image = QImage(QString::fromStdString(trip.Out("edit.png").string())).convertToFormat(QImage::Format_RGB32);
    // Entries 3, 19, 35 ... share a colour; entry 5 is another.
    TPalette scaled = before.Header.Palette;
    // Scales a copy in place, so before keeps the header as it was read.
    ScalePalette(scaled);
    auto colour_of = [&](int index) {
        // Expects a component already shifted by two: 32 is 128 here, and 128 | (128 >> 6) = 130,
        // the same as (c << 2) | (c >> 4) from the stored value.
        auto widened = [](int s) { return s | (s >> 6); };
        return qRgb(widened(scaled[4 * index + 2]), widened(scaled[4 * index + 1]), widened(scaled[4 * index]));
    };
    image.setPixel(1, 0, colour_of(5));
    // Entry 19 has the colour of entry 3, so the PNG cannot say which one was meant; the check
    // below follows from that.
    image.setPixel(2, 0, colour_of(19));
    ASSERT_TRUE(image.save(QString::fromStdString(trip.Out("edit.png").string()), "PNG"));
    ASSERT_FALSE(trip.Import().failure);
    const TTImage after = ReadTT(trip.Imported());
    // Goes over the whole picture, as an edit of two pixels must not disturb the index of a third.
    // Offsets 1 and 2 are the edited pixels, since both lie in the top row.
    for (std::size_t offset = 0; offset < before.Pixels.size(); ++offset) {
        SCOPED_TRACE(offset);
        if (offset == 1) {
            EXPECT_EQ(after.Pixels[offset], 5);
        } else if (offset == 2) {
            const int had = before.Pixels[2];
            // A pixel that had 35 already showed this colour and keeps 35; one that had 7 gets 3,
            // the lowest entry of the colour, and not the 19 used to paint it.
            EXPECT_EQ(after.Pixels[offset], had % 16 == 3 ? had : 3);
        } else {
            EXPECT_EQ(after.Pixels[offset], before.Pixels[offset]);
        }
    }
    // These bytes appear in no pixel of the PNG; they have to come back from the manifest even
    // though the picture was edited.
    EXPECT_EQ(after.TileLeftovers, before.TileLeftovers);
    EXPECT_EQ(after.Trailing, before.Trailing);
}

TEST(RoundTripTest, AnEditedWalkLayerTakesItsGreyLevels) {
    RoundTrip trip({"layer.cod", test::CODPicture(9)});
    QImage image(QString::fromStdString(trip.Out("layer.png").string()));
    image.setPixel(4, 2, qRgb(200, 200, 200));
    ASSERT_TRUE(image.save(QString::fromStdString(trip.Out("layer.png").string()), "PNG"));
    ASSERT_FALSE(trip.Import().failure);
    Bytes expected = test::CODPicture(9);
    // Values start at byte 4, and pixel (4, 2) of a layer 19 wide is value 2 * 19 + 4 = 42, so
    // byte 46 is the one that changes. Everything else must equal the original.
    expected[4 + 2 * 19 + 4] = 200;
    EXPECT_TRUE(test::ReadFileBytes(trip.Imported()) == expected);
}

// A frame may change its size; the frames that did not change keep their
// packed bytes as stored.
TEST(RoundTripTest, AnSSFrameMayChangeItsSizeAndTheOthersKeepTheirBytes) {
    const SSSpriteFile file = test::SSWithSeveralBlocks(10);
    RoundTrip trip({"grow.ss", test::SSBytes(file)});
    QImage frame(QString::fromStdString(trip.Out("grow_1_04.png").string()));
    QImage grown = frame.copy(0, 0, frame.width() + 3, frame.height() + 1);
    // On an indexed image fill takes a palette index, not a colour, so every pixel of the grown
    // frame, the added ones included, is expected back as 2.
    grown.fill(2);
    ASSERT_TRUE(grown.save(QString::fromStdString(trip.Out("grow_1_04.png").string()), "PNG"));
    ASSERT_FALSE(trip.Import().failure);
    MemoryInput input("grow.ss", test::ReadFileBytes(trip.Imported()));
    SSSpriteFile back;
    ASSERT_EQ(ReadSSFile(input, back), HeaderVerdict::kValid);
    // Block 4 is the sprite block of twelve frames, the one whose pictures are named grow_1_00 to
    // grow_1_11; frame 4 in it is the one edited.
    const auto& before = std::get<SSSpriteBlock>(file.Blocks[4]).Frames();
    const auto& after = std::get<SSSpriteBlock>(back.Blocks[4]).Frames();
    // Has to stop the test on a difference, as the loop uses one index for both lists.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t j = 0; j < after.size(); ++j) {
        SCOPED_TRACE(j);
        if (j == 4) {
            EXPECT_EQ(after[j].Header.Width, frame.width() + 3);
            EXPECT_EQ(after[j].Header.Height, frame.height() + 1);
            EXPECT_EQ(DecodeFramePixels(after[j].Header, after[j].Packed, "grow.ss", 4),
                      TBuffer(static_cast<std::size_t>((frame.width() + 3) * (frame.height() + 1)), 2));
        } else {
            // Compares the packed bytes, not the decoded pixels: a frame packed anew could show
            // the same picture from different bytes, and that would break the byte-for-byte
            // promise for untouched frames.
            EXPECT_EQ(after[j].Packed, before[j].Packed);
            EXPECT_EQ(after[j].Header.Bytes0To15, before[j].Header.Bytes0To15);
        }
    }
    EXPECT_TRUE(std::holds_alternative<SSUnknownBlock>(back.Blocks[2]));
    EXPECT_EQ(back.Bytes4To7, file.Bytes4To7);
}

// One way to spoil an export. The edit gets the out/ folder and changes files there; being a plain
// function pointer, it takes only lambdas without captures. The failure's file and its whole
// reason are compared for equality.
struct Refused {
    const char* what;
    const char* file;  // the game file exported
    void (*edit)(const fs::path& out);
    const char* failing;  // the file the failure names, in out/
    const char* reason;
};

// A failed save marks the test as failed but returns only from here, so the edit that called it
// carries on.
void Save(const QImage& image, const fs::path& path) { ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG")); }
QImage Load(const fs::path& path) { return QImage(QString::fromStdString(path.string())); }

// PNG chunks put together by hand: length, type, data, CRC.
std::uint32_t Crc32(const Bytes& bytes, std::size_t from, std::size_t count) {
    // The CRC of PNG chunks, bit by bit, lowest bit first, inverted at the start and the end. The
    // range lets a caller leave out the chunk's length field, which the CRC does not cover.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < from + count; ++i) {
        crc ^= bytes[i];
        // 0 - 1 wraps to all ones and 0 - 0 stays zero, so the polynomial is applied only when the
        // bit shifted out is set.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}
// Overwrites four bytes that must already exist; it does not grow the vector. 60000 is 0xEA60 and
// is stored as 00 00 EA 60.
void PutBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}
Bytes Chunk(const char* type, const Bytes& data) {
    Bytes chunk(8);
    PutBigEndian(chunk, 0, static_cast<std::uint32_t>(data.size()));
    // The insert pushes the four spare zero bytes behind the type, and the resize after it cuts
    // them off, which leaves length and type in 8 bytes.
    chunk.insert(chunk.begin() + 4, type, type + 4);
    chunk.resize(8);
    chunk.insert(chunk.end(), data.begin(), data.end());
    chunk.resize(chunk.size() + 4);
    // Comes last because it covers type and data, 4 + data.size() bytes from offset 4, which must
    // be in place by then.
    PutBigEndian(chunk, chunk.size() - 4, Crc32(chunk, 4, 4 + data.size()));
    return chunk;
}
constexpr std::size_t kAfterIHDR = 8 + 25;  // signature, IHDR chunk
// The exported PNG with its PLTE chunk, which follows IHDR, twice.
Bytes WithSecondPalette(Bytes png) {
    // Reads the PLTE chunk's big-endian length. This relies on PLTE following IHDR directly, so it
    // fits an indexed export and no grey one.
    const std::size_t length = (std::size_t{png[kAfterIHDR]} << 24) | (png[kAfterIHDR + 1] << 16) |
                               (png[kAfterIHDR + 2] << 8) | png[kAfterIHDR + 3];
    // The 12 bytes beside the data are length, type and CRC, so the copy is a whole, valid chunk
    // and only the number of palettes is wrong. It is a copy because inserting a vector's own
    // range into itself is not allowed.
    const Bytes plte(png.begin() + kAfterIHDR, png.begin() + static_cast<std::ptrdiff_t>(kAfterIHDR + 12 + length));
    png.insert(png.begin() + static_cast<std::ptrdiff_t>(kAfterIHDR + plte.size()), plte.begin(), plte.end());
    return png;
}
// The exported PNG claiming side x side pixels of 1 bit, with a chunk of
// padding large enough that the compressed data could seem to hold them.
Bytes AsBomb(Bytes png, std::uint32_t side = 60000) {
    // IHDR's data starts at byte 16, after the signature, length and type: width at 16, height at
    // 20, bit depth at 24.
    PutBigEndian(png, 16, side);
    PutBigEndian(png, 20, side);
    png[24] = 1;  // bit depth
    // Has to follow the three changes above. It covers the type and 13 data bytes from offset 12;
    // with the old CRC the PNG could be refused as damaged before its size is looked at.
    PutBigEndian(png, 29, Crc32(png, 12, 17));
    // The small first letter marks a chunk that decoders may skip. Its size counts: 60000 rows of
    // 7501 bytes are about 450 MB, which deflate, at its best ratio of some 1032 to 1, would need
    // around 436000 bytes to hold.
    const Bytes padding = Chunk("prVt", Bytes(500000, 0));
    png.insert(png.begin() + kAfterIHDR, padding.begin(), padding.end());
    return png;
}

const Refused kRefusals[] = {
    {"a colour in no entry", "edges.tt",
     [](const fs::path& out) {
         // On an indexed image setPixel takes an index, so the picture is converted first to make
         // it take a colour.
         QImage image = Load(out / "edges.png").convertToFormat(QImage::Format_RGB32);
         // A widened component repeats its top two bits as its lowest two. 0x57 has 01 on top and
         // 11 below, so no stored value can give it and the colour is missing from any palette.
         image.setPixel(3, 1, qRgb(0x12, 0x34, 0x57));
         Save(image, out / "edges.png");
     },
     "edges.png", "pixel (3, 1) has colour #123457, which is not in the palette"},
    {"a TT of another size", "edges.tt",
     [](const fs::path& out) { Save(Load(out / "edges.png").copy(0, 0, 36, 23), out / "edges.png"); }, "edges.png",
     "is 36 x 23 pixels; the tt picture must stay 37 x 23"},
    {"a COD pixel that is not grey", "layer.cod",
     [](const fs::path& out) {
         QImage image = Load(out / "layer.png").convertToFormat(QImage::Format_RGB32);
         image.setPixel(2, 3, qRgb(9, 9, 10));
         Save(image, out / "layer.png");
     },
     "layer.png", "pixel (2, 3) has colour #09090A, which is not a grey; a COD layer's values are the grey levels of its PNG"},
    {"a half-transparent COD pixel", "layer.cod",
     [](const fs::path& out) {
         QImage image = Load(out / "layer.png").convertToFormat(QImage::Format_ARGB32);
         // 7, 7, 7 is a proper grey, so only the alpha of 200 can be the reason for the refusal.
         image.setPixel(1, 1, qRgba(7, 7, 7, 200));
         Save(image, out / "layer.png");
     },
     "layer.png", "pixel (1, 1) is not opaque, and the picture has no transparent colour"},
    {"a transparent pixel", "edges.tt",
     [](const fs::path& out) {
         QImage image = Load(out / "edges.png").convertToFormat(QImage::Format_ARGB32);
         image.setPixel(0, 2, qRgba(0, 0, 0, 0));
         Save(image, out / "edges.png");
     },
     "edges.png", "pixel (0, 2) is not opaque, and the picture has no transparent colour"},
    {"a half-transparent pixel", "edges.tt",
     [](const fs::path& out) {
         QImage image = Load(out / "edges.png").convertToFormat(QImage::Format_ARGB32);
         // Keeps the pixel's own colour and changes just its alpha to 128, so the colour check has
         // nothing to object to.
         image.setPixel(4, 1, (image.pixel(4, 1) & 0x00FFFFFFu) | 0x80000000u);
         Save(image, out / "edges.png");
     },
     "edges.png", "pixel (4, 1) is not opaque, and the picture has no transparent colour"},
    {"a half-transparent palette entry", "edges.tt",
     [](const fs::path& out) {
         QImage image = Load(out / "edges.png");
         QList<QRgb> colours = image.colorTable();
         const int used = image.pixelIndex(5, 0);
         // Alpha 254 is one step below opaque, the closest case that must still be refused. It is
         // set on the palette entry, so each pixel using that entry is affected.
         colours[used] = (colours[used] & 0x00FFFFFFu) | 0xFE000000u;
         image.setColorTable(colours);
         Save(image, out / "edges.png");
     },
     "edges.png", "pixel (5, 0) is not opaque, and the picture has no transparent colour"},
    {"two palettes", "edges.tt", [](const fs::path& out) { test::WriteFileBytes(out / "edges.png", WithSecondPalette(test::ReadFileBytes(out / "edges.png"))); },
     "edges.png", "the file holds more than one palette (PLTE chunk)"},
    {"a decompression bomb", "empty16x9.tt",
     [](const fs::path& out) { test::WriteFileBytes(out / "empty16x9.png", AsBomb(test::ReadFileBytes(out / "empty16x9.png"))); },
     "empty16x9.png", "is 60000 x 60000 pixels; the tt picture must stay 16 x 9"},
    // 30000 x 30000 indices are 900 MB, within what the PNG decoder takes,
    // but no reader of the sprite file would take such a frame.
    {"a frame larger than the readers take", "walker.ss",
     [](const fs::path& out) { test::WriteFileBytes(out / "walker_3.png", AsBomb(test::ReadFileBytes(out / "walker_3.png"), 30000)); },
     "walker_3.png", "is 30000 x 30000 pixels; the largest accepted is 16384 per side and 8192 x 8192 pixels"},
    {"a TT manifest larger than the readers take", "edges.tt",
     [](const fs::path& out) {
         const Bytes bytes = test::ReadFileBytes(out / "edges.json");
         std::string text(bytes.begin(), bytes.end());
         for (const char* key : {"\"width\": 37", "\"height\": 23"}) {
             const std::size_t at = text.find(key);
             ASSERT_NE(at, std::string::npos) << key;
             // Cuts the two digits off the key's end and puts 30000 there, so "width": 37 becomes
             // "width": 30000. Keys with values of another length would need another cut.
             text.replace(at, std::strlen(key), std::string(key).substr(0, std::strlen(key) - 2) + "30000");
         }
         test::WriteFileText(out / "edges.json", text);
     },
     "edges.json", "gives a picture of 30000 x 30000 pixels; the largest accepted is 16384 per side and 8192 x 8192 pixels"},
    {"a manifest that names one frame of eight", "walker.ss",
     [](const fs::path& out) {
         const Bytes bytes = test::ReadFileBytes(out / "walker.json");
         std::string manifest(bytes.begin(), bytes.end());
         const std::size_t list = manifest.find("\"images\": [");
         // The count runs from the key up to and including the first "]" after it, so the whole
         // list is replaced and the JSON stays valid.
         manifest.replace(list, manifest.find(']', list) + 1 - list, "\"images\": [\"walker_0.png\"]");
         test::WriteFileText(out / "walker.json", manifest);
     },
     "walker.json", "\"images\" names 1 entry; the sprite file has 8 frames"},
    {"a PNG that is none", "edges.tt", [](const fs::path& out) { test::WriteFileText(out / "edges.png", "GIF89a"); },
     "edges.png", "not a PNG file"},
    {"a missing PNG", "walker.ss", [](const fs::path& out) { fs::remove(out / "walker_3.png"); }, "walker_3.png",
     "no such file or directory"},
};

// A refused import names the file and why, and leaves the game file that
// is already there as it was.
TEST(RoundTripTest, RefusedImportsNameTheFileAndWriteNothing) {
    std::vector<GameFile> files = EveryKind();
    files.push_back({"edges.tt", test::TTWithCutTiles(11)});
    files.push_back({"empty16x9.tt", test::TTWithCutTiles(17, 16, 9)});
    for (const Refused& refused : kRefusals) {
        SCOPED_TRACE(refused.what);
        // The names are compared as strings, since == on two const char* would compare addresses.
        const auto file = std::find_if(files.begin(), files.end(), [&](const GameFile& f) { return std::string(f.name) == refused.file; });
        ASSERT_NE(file, files.end());
        RoundTrip trip(*file);
        // The export is complete by now, so each edit spoils a finished set of files.
        refused.edit(trip.Out(""));
        fs::create_directories(trip.Imported().parent_path());
        // Puts an earlier game file where the import would write. It must survive, which holds
        // only if the import makes all its checks before it opens the output.
        test::WriteFileText(trip.Imported(), "keep me");
        const ImportOutcome imported = trip.Import();
        ASSERT_TRUE(imported.failure);
        EXPECT_EQ(imported.failure->file, trip.Out(refused.failing).string());
        EXPECT_EQ(imported.failure->reason, refused.reason);
        EXPECT_TRUE(test::ReadFileBytes(trip.Imported()) == test::ToBytes("keep me"));
    }
}

TEST(RoundTripTest, AFileOfNoKindIsNamedSo) {
    test::TempDir dir;
    test::WriteFileText(dir / "notes.txt", "hello, this is no picture");
    const Result<ExportOutcome> outcome = ExportGameFile((dir / "notes.txt").string(), "");
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.Reason(), kNotAGameFile);
    // The listing shows the input alone, so the refused export left neither a picture nor a
    // manifest next to it.
    EXPECT_EQ(test::ListTree(dir.Path()), std::vector<std::string>{"notes.txt"});
}

}  // namespace
}  // namespace tharn
