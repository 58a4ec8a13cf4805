// SPDX-License-Identifier: MIT
// tharn import on any manifest, beside a small PNG of each kind it may
// name: a manifest is refused with a reason or imported, never a crash, and
// the game file it gives is one the readers accept.
#include <cstdlib>
#include <new>

#include "FuzzSupport.h"
#include "common/CheckedError.h"
#include "common/FileInput.h"
#include "formats/CODFormat.h"
#include "formats/SSReader.h"
#include "formats/TTFormat.h"
#include "png/PNGEncoder.h"
#include "roundtrip/RoundTrip.h"

namespace {

// a.png: 5 x 3 indexed; b.png: 3 x 2 truecolour.
void WritePictures() {
    static bool written = false;
    if (written) return;
    const std::string& folder = tharn::fuzz::WorkDirectory();
    std::vector<std::uint8_t> indices(15, 7);
    std::vector<tharn::PNGColor> palette(256);
    tharn::SaveIndexedPNG(folder + "/a.png", {5, 3, indices, palette});
    std::vector<std::uint32_t> colours(6, 0xFF000000u);
    tharn::SaveTrueColorPNG(folder + "/b.png", {3, 2, colours.data()});
    written = true;
}

// What an import wrote must read back as a file of its kind.
void CheckWritten(const std::string& path) {
    std::unique_ptr<tharn::FileInput> input = tharn::FileInput::Open(path);
    if (!input) std::abort();
    tharn::TTImage tt;
    if (tharn::ReadTTImage(*input, tt) == tharn::HeaderVerdict::kValid) return;
    input->Seek(0);
    std::array<std::uint8_t, tharn::kSSFileHeaderSize> header{};
    if (tharn::ExamineSSHeader(*input, header) == tharn::HeaderVerdict::kValid) return;
    input->Seek(0);
    tharn::CODImage cod;
    if (tharn::ReadCODImage(*input, cod) != tharn::HeaderVerdict::kValid) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WritePictures();
    const std::string manifest = tharn::fuzz::WriteInputFile("m.json", data, size);
    const std::string out = tharn::fuzz::WorkDirectory() + "/out";
    try {
        const tharn::ImportOutcome outcome = tharn::ImportManifest(manifest, {out});
        if (outcome.failure && outcome.failure->reason.empty()) std::abort();
        if (!outcome.failure) CheckWritten(outcome.written);
    } catch (const tharn::CheckedError&) {
        // The SS bytes of a manifest cut where the reader needs more.
    } catch (const std::bad_alloc&) {
    }
    tharn::fuzz::ClearDirectory(out);
    return 0;
}
