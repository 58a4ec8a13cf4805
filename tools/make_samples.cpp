// SPDX-License-Identifier: MIT
// make-samples [--] OUTPUT-FOLDER: writes the sample game into the folder (made
// when missing): the scene hall.def, its background hall.tt, its walk layer
// hallwalk.cod (not hall.cod: tiledump and layerdump would both write
// hall.bmp), the sprite file walker.ss, and the hash file tharn.has with the
// archives GLOBAL.HAG and ROOMS.HAG that hold all of them, and a second scene
// tower.def with its 640 x 480 background tower.tt (stored in the archives in
// a folder of its own, art/tower.tt). The same program always writes the same
// bytes.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/CheckedError.h"
#include "common/Console.h"
#include "common/FileOutput.h"
#include "common/ProgramMain.h"
#include "common/Result.h"
#include "formats/CODWriter.h"
#include "formats/HashWriter.h"
#include "formats/SSWriter.h"
#include "formats/TTWriter.h"
#include "samples/HallLayer.h"
#include "samples/HallLayout.h"
#include "samples/HallPicture.h"
#include "samples/HallScene.h"
#include "samples/TowerPicture.h"
#include "samples/TowerScene.h"
#include "samples/WalkerSprite.h"

namespace tharn::samples {

namespace {

// Tiles that do not divide the picture, so the last column is stored packed
// and the last row is cut.
constexpr int kTileWidth = 96;
constexpr int kTileHeight = 80;
// The same for the larger picture: 7 columns, the last 40 wide; 5 rows, the
// last 80 high.
constexpr int kTowerTileSize = 100;

constexpr std::uint8_t kGlobalArchive = 0;
constexpr std::uint8_t kRoomsArchive = 1;

using Bytes = std::vector<std::uint8_t>;

void WriteSample(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes) {
    auto output = FileOutput::Create((folder / name).generic_string());
    output->Write(bytes);
    output->Close();
    WriteLine("Wrote " + output->Name() + " (" + std::to_string(bytes.size()) + " bytes)");
}

Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The bytes a writer made of a drawn sample; a refusal would be a fault of
// the drawing, reported like a failed write of that file.
Bytes Encoded(Result<Bytes> bytes, const std::string& name) {
    if (!bytes) throw CheckedError(name, bytes.Reason());
    return std::move(bytes).Value();
}

// The archives hold every sample file; two slots are deleted entries, one of
// them still carrying the name of the file it once held.
struct SampleFiles {
    Bytes scene, picture, layer, sprite, tower_scene, tower_picture;
};

HagCatalogue SampleCatalogue(const SampleFiles& files) {
    HagCatalogue catalogue;
    catalogue.AddArchive(kGlobalArchive, "GLOBAL.DAT");
    catalogue.AddArchive(kRoomsArchive, "ROOMS.DAT");
    catalogue.AddFile(kRoomsArchive, "hall.def", files.scene);
    catalogue.AddEmptySlot();
    catalogue.AddFile(kRoomsArchive, "hall.tt", files.picture);
    catalogue.AddFile(kRoomsArchive, "hallwalk.cod", files.layer);
    THashEntry old_sprite;
    old_sprite.FileName = StoredName::FromText("gfx/oldwalk.ss");
    old_sprite.Sct = kGlobalArchive;
    old_sprite.FileSize = 512;
    catalogue.AddEmptySlot(old_sprite);
    catalogue.AddFile(kGlobalArchive, "gfx/walker.ss", files.sprite);
    catalogue.AddFile(kRoomsArchive, "tower.def", files.tower_scene);
    catalogue.AddFile(kGlobalArchive, "art/tower.tt", files.tower_picture);
    return catalogue;
}

int MakeSamples(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw CheckedError(folder.string(), "cannot create folder: " + error.message());

    SampleFiles files;
    files.scene = TextBytes(SceneText(HallScene("hall")));
    files.picture = Encoded(EncodeTT(DrawHallPicture(), kTileWidth, kTileHeight), "hall.tt");
    files.layer = Encoded(EncodeCOD(kHallWidth, kHallHeight, DrawHallLayer()), "hallwalk.cod");
    files.sprite = Encoded(EncodeSS(DrawWalkerSprite()), "walker.ss");
    files.tower_scene = TextBytes(SceneText(TowerScene("tower")));
    files.tower_picture = Encoded(EncodeTT(DrawTowerPicture(), kTowerTileSize, kTowerTileSize), "tower.tt");
    WriteSample(folder, "hall.def", files.scene);
    WriteSample(folder, "hall.tt", files.picture);
    WriteSample(folder, "hallwalk.cod", files.layer);
    WriteSample(folder, "walker.ss", files.sprite);
    WriteSample(folder, "tower.def", files.tower_scene);
    WriteSample(folder, "tower.tt", files.tower_picture);

    const HagCatalogue catalogue = SampleCatalogue(files);
    WriteSample(folder, "tharn.has", catalogue.HashFileBytes());
    for (const HagCatalogue::Archive& archive : catalogue.Archives())
        WriteSample(folder, archive.FileName, archive.Bytes);
    return 0;
}

// The exit status of a wrong command line, as tharn and sysexits.h have it.
constexpr int kUsageError = 64;

constexpr const char* kUsage =
    "Usage: make-samples [--] OUTPUT-FOLDER\n"
    "Writes the sample game (hall.def, hall.tt, hallwalk.cod, walker.ss, tower.def,\n"
    "tower.tt, tharn.has, GLOBAL.HAG and ROOMS.HAG) into OUTPUT-FOLDER, which is\n"
    "made when missing.\n";

// What the command line asks for. A wrong command line is an expected
// failure of the input, so it is a kind of request, not an exception.
enum class RequestKind { kMakeSamples, kHelp, kUsageError };

struct Request {
    RequestKind kind = RequestKind::kMakeSamples;
    std::string folder;   // kMakeSamples: where to write
    std::string problem;  // kUsageError: what is wrong, for the message
};

Request UsageErrorRequest(std::string problem) { return {RequestKind::kUsageError, {}, std::move(problem)}; }

// --help (or -h) alone asks for the usage; "--" ends the options, so that a
// folder whose name begins with "-" can be given; any other word that
// begins with "-" is an unknown option.
Request ParseArguments(const std::vector<std::string_view>& words) {
    std::vector<std::string_view> operands;
    bool options_ended = false;
    for (std::string_view word : words) {
        if (!options_ended && word == "--") {
            options_ended = true;
        } else if (!options_ended && (word == "--help" || word == "-h")) {
            if (words.size() != 1) return UsageErrorRequest("--help takes no other argument");
            return {RequestKind::kHelp, {}, {}};
        } else if (!options_ended && word.size() > 1 && word[0] == '-') {
            return UsageErrorRequest("unknown option '" + std::string(word) + "'");
        } else {
            operands.push_back(word);
        }
    }
    if (operands.size() != 1) return UsageErrorRequest("expected one output folder, got " + std::to_string(operands.size()));
    return {RequestKind::kMakeSamples, std::string(operands[0]), {}};
}

int Run(const std::vector<std::string_view>& words) {
    const Request request = ParseArguments(words);
    switch (request.kind) {
    case RequestKind::kHelp:
        std::fputs(kUsage, stdout);
        return 0;
    case RequestKind::kUsageError:
        std::fflush(stdout);
        std::fprintf(stderr, "make-samples: %s\n%s", request.problem.c_str(), kUsage);
        return kUsageError;
    case RequestKind::kMakeSamples:
        break;
    }
    return MakeSamples(request.folder);
}

}  // namespace

}  // namespace tharn::samples

int main(int argc, char** argv) {
    const std::vector<std::string_view> words(argv + 1, argv + argc);
    return tharn::RunProgram("make-samples", [&] { return tharn::samples::Run(words); });
}
