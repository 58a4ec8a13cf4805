// SPDX-License-Identifier: MIT
// POSIX only: reads the exported PNG files with Qt, and the Windows build has no Qt
// export then import gives every game file back byte for byte: unchanged,
// re-saved by another program (Qt's PNG writer, as truecolour, 16-bit or
// with its palette reordered), and edited where the edit is allowed.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <variant>

#include "common/MemoryInput.h"
#include "formats/SSReader.h"
#include "formats/TTFormat.h"
#include "png/PNGDecoder.h"
#include "roundtrip/ExportNames.h"
#include "roundtrip/RoundTrip.h"
#include "roundtrip/RoundTripFixtures.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

struct GameFile {
    const char* name;
    Bytes bytes;
};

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
    explicit RoundTrip(const GameFile& file) : name_(file.name) {
        fs::create_directory(dir_ / "in");
        test::WriteFileBytes(dir_ / "in" / name_, file.bytes);
        exported_ = ExportGameFile((dir_ / "in" / name_).string(), (dir_ / "out").string(), ExportOptions{true});
    }
    const Result<ExportOutcome>& Exported() const { return exported_; }
    fs::path Out(const std::string& name) const { return dir_ / "out" / name; }
    fs::path Manifest() const { return Out(ExportBaseName(name_) + ".json"); }
    ImportOutcome Import() const { return ImportManifest(Manifest().string(), ImportOptions{(dir_ / "back").string()}); }
    fs::path Imported() const { return dir_ / "back" / name_; }
    // Every PNG of the export that the manifest names.
    std::vector<fs::path> Pictures() const {
        std::vector<fs::path> pictures;
        if (!exported_) return pictures;
        for (const std::string& written : exported_.Value().written)
            if (written.ends_with(".png") && !written.ends_with(".sheet.png")) pictures.emplace_back(written);
        return pictures;
    }

private:
    test::TempDir dir_;
    std::string name_;
    Result<ExportOutcome> exported_ = Refusal{"not exported"};
};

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
void AsTrueColour(const fs::path& png) {
    QImage image(QString::fromStdString(png.string()));
    ASSERT_TRUE(image.convertToFormat(QImage::Format_RGB32).save(QString::fromStdString(png.string()), "PNG"));
}
void AsSixteenBit(const fs::path& png) {
    QImage image(QString::fromStdString(png.string()));
    ASSERT_TRUE(image.convertToFormat(QImage::Format_RGBA64).save(QString::fromStdString(png.string()), "PNG"));
}
// The colours in reverse order, with duplicate entries merged: what a
// palette optimizer does.
void AsReorderedPalette(const fs::path& png) {
    QImage image(QString::fromStdString(png.string()));
    QList<QRgb> colours;
    for (QRgb colour : image.colorTable())
        if (!colours.contains(colour)) colours.prepend(colour);
    ASSERT_TRUE(image.convertToFormat(QImage::Format_Indexed8, colours, Qt::ThresholdDither)
                    .save(QString::fromStdString(png.string()), "PNG"));
}

TEST(RoundTripTest, PicturesResavedByAnotherProgramGiveTheFileBack) {
    const std::pair<const char*, Resave> resaves[] = {
        {"truecolour", AsTrueColour}, {"16-bit", AsSixteenBit}, {"reordered palette", AsReorderedPalette}};
    for (const auto& [how, resave] : resaves) {
        for (const GameFile& file : EveryKind()) {
            if (std::string(file.name).ends_with(".cod")) continue;  // COD takes indexed PNGs only (below)
            SCOPED_TRACE(std::string(file.name) + " " + how);
            RoundTrip trip(file);
            for (const fs::path& png : trip.Pictures()) resave(png);
            ExpectImportGives(trip, file.bytes);
        }
    }
}

// A picture of greys comes back from grey PNGs of 8 and 16 bits too.
TEST(RoundTripTest, GreyPNGsOfAGreyPictureGiveTheFileBack) {
    test::Draw draw(12);
    TTPicture picture{11, 6, draw.Some(66, 63), {}};
    for (int i = 0; i < kPaletteEntries; ++i)
        for (int component = 0; component < 3; ++component) picture.Palette[4 * i + component] = static_cast<std::uint8_t>(i % 64);
    const Bytes original = EncodeTT(picture, 4, 4).Value();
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
    EXPECT_EQ(trip.Exported().Value().frames, 14u);
    for (const char* name : {"two_0.png", "two_2.png", "two_1_00.png", "two_1_11.png", "two.sheet.png", "two.sheet.json"})
        EXPECT_TRUE(fs::exists(trip.Out(name))) << name;
    EXPECT_FALSE(fs::exists(trip.Out("two_1.png")));  // the empty frame
    // Each PNG's palette is the one before its block, (c << 2) | (c >> 4).
    const std::pair<const char*, std::size_t> pictures[] = {{"two_0.png", 0}, {"two_1_03.png", 3}};
    for (const auto& [name, block] : pictures) {
        SCOPED_TRACE(name);
        const QImage image(QString::fromStdString(trip.Out(name).string()));
        ASSERT_EQ(image.format(), QImage::Format_Indexed8);
        const SSPaletteEntry entry = std::get<SSPaletteBlock>(file.Blocks[block]).Entries[5];
        auto widened = [](int c) { return (c << 2) | (c >> 4); };
        EXPECT_EQ(image.colorTable()[5], qRgb(widened(entry.Red), widened(entry.Green), widened(entry.Blue)));
    }
}

TEST(RoundTripTest, SixtyThreeIsWhite) {
    TTPicture picture{1, 1, {0}, {}};
    picture.Palette = {63, 63, 63, 0};
    RoundTrip trip({"white.tt", EncodeTT(picture, 1, 1).Value()});
    const QImage image(QString::fromStdString(trip.Out("white.png").string()));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
}

TTImage ReadTT(const fs::path& path) {
    MemoryInput input(path.string(), test::ReadFileBytes(path));
    TTImage image;
    EXPECT_EQ(ReadTTImage(input, image), HeaderVerdict::kValid);
    return image;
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
    ScalePalette(scaled);
    auto colour_of = [&](int index) {
        auto widened = [](int s) { return s | (s >> 6); };
        return qRgb(widened(scaled[4 * index + 2]), widened(scaled[4 * index + 1]), widened(scaled[4 * index]));
    };
    image.setPixel(1, 0, colour_of(5));
    image.setPixel(2, 0, colour_of(19));
    ASSERT_TRUE(image.save(QString::fromStdString(trip.Out("edit.png").string()), "PNG"));
    ASSERT_FALSE(trip.Import().failure);
    const TTImage after = ReadTT(trip.Imported());
    for (std::size_t offset = 0; offset < before.Pixels.size(); ++offset) {
        SCOPED_TRACE(offset);
        if (offset == 1) {
            EXPECT_EQ(after.Pixels[offset], 5);
        } else if (offset == 2) {
            const int had = before.Pixels[2];
            EXPECT_EQ(after.Pixels[offset], had % 16 == 3 ? had : 3);
        } else {
            EXPECT_EQ(after.Pixels[offset], before.Pixels[offset]);
        }
    }
    EXPECT_EQ(after.TileLeftovers, before.TileLeftovers);
    EXPECT_EQ(after.Trailing, before.Trailing);
}

TEST(RoundTripTest, EditedIndexedPNGKeepsItsIndices) {
    RoundTrip trip({"layer.cod", test::CODPicture(9)});
    QImage image(QString::fromStdString(trip.Out("layer.png").string()));
    image.setPixel(4, 2, 200);
    ASSERT_TRUE(image.save(QString::fromStdString(trip.Out("layer.png").string()), "PNG"));
    ASSERT_FALSE(trip.Import().failure);
    Bytes expected = test::CODPicture(9);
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
    grown.fill(2);
    ASSERT_TRUE(grown.save(QString::fromStdString(trip.Out("grow_1_04.png").string()), "PNG"));
    ASSERT_FALSE(trip.Import().failure);
    MemoryInput input("grow.ss", test::ReadFileBytes(trip.Imported()));
    SSSpriteFile back;
    ASSERT_EQ(ReadSSFile(input, back), HeaderVerdict::kValid);
    const auto& before = std::get<SSSpriteBlock>(file.Blocks[4]).Frames();
    const auto& after = std::get<SSSpriteBlock>(back.Blocks[4]).Frames();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t j = 0; j < after.size(); ++j) {
        SCOPED_TRACE(j);
        if (j == 4) {
            EXPECT_EQ(after[j].Header.Width, frame.width() + 3);
            EXPECT_EQ(after[j].Header.Height, frame.height() + 1);
            EXPECT_EQ(DecodeFramePixels(after[j].Header, after[j].Packed, "grow.ss", 4),
                      TBuffer(static_cast<std::size_t>((frame.width() + 3) * (frame.height() + 1)), 2));
        } else {
            EXPECT_EQ(after[j].Packed, before[j].Packed);
            EXPECT_EQ(after[j].Header.Bytes0To15, before[j].Header.Bytes0To15);
        }
    }
    EXPECT_TRUE(std::holds_alternative<SSUnknownBlock>(back.Blocks[2]));
    EXPECT_EQ(back.Bytes4To7, file.Bytes4To7);
}

struct Refused {
    const char* what;
    const char* file;  // the game file exported
    void (*edit)(const fs::path& out);
    const char* failing;  // the file the failure names, in out/
    const char* reason;
};

void Save(const QImage& image, const fs::path& path) { ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG")); }
QImage Load(const fs::path& path) { return QImage(QString::fromStdString(path.string())); }

const Refused kRefusals[] = {
    {"a colour in no entry", "edges.tt",
     [](const fs::path& out) {
         QImage image = Load(out / "edges.png").convertToFormat(QImage::Format_RGB32);
         image.setPixel(3, 1, qRgb(0x12, 0x34, 0x57));
         Save(image, out / "edges.png");
     },
     "edges.png", "pixel (3, 1) has colour #123457, which is not in the palette"},
    {"a TT of another size", "edges.tt",
     [](const fs::path& out) { Save(Load(out / "edges.png").copy(0, 0, 36, 23), out / "edges.png"); }, "edges.png",
     "is 36 x 23 pixels; the tt picture must stay 37 x 23"},
    {"a COD as truecolour", "layer.cod",
     [](const fs::path& out) { Save(Load(out / "layer.png").convertToFormat(QImage::Format_RGB32), out / "layer.png"); },
     "layer.png",
     "is not an indexed PNG; a COD layer's grey palette repeats colours, so only the indices of an indexed PNG tell "
     "its pixels"},
    {"a transparent pixel", "edges.tt",
     [](const fs::path& out) {
         QImage image = Load(out / "edges.png").convertToFormat(QImage::Format_ARGB32);
         image.setPixel(0, 2, qRgba(0, 0, 0, 0));
         Save(image, out / "edges.png");
     },
     "edges.png", "pixel (0, 2) is fully transparent, and the picture has no transparent colour"},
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
    for (const Refused& refused : kRefusals) {
        SCOPED_TRACE(refused.what);
        const auto file = std::find_if(files.begin(), files.end(), [&](const GameFile& f) { return std::string(f.name) == refused.file; });
        ASSERT_NE(file, files.end());
        RoundTrip trip(*file);
        refused.edit(trip.Out(""));
        fs::create_directories(trip.Imported().parent_path());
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
    EXPECT_EQ(test::ListTree(dir.Path()), std::vector<std::string>{"notes.txt"});
}

}  // namespace
}  // namespace tharn
