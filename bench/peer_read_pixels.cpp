// SPDX-License-Identifier: MIT
// The peer of the Python module's reading benchmark (scripts/bench.d/
// python.sh): every TT, COD and SS entry of a game read to its pixels from
// C++, as tharnwick.read_tt, read_cod and read_ss read them. Prints the best
// of RUNS times of the whole loop, in seconds, and the pixels read.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "catalogue/Catalogue.h"
#include "formats/CODFormat.h"
#include "formats/SSReader.h"
#include "formats/TTFormat.h"

int main(int argc, char** argv) {
    using namespace tharn;
    if (argc != 3) {
        std::fprintf(stderr, "usage: peer_read_pixels HASHFILE RUNS\n");
        return 2;
    }
    const int runs = std::atoi(argv[2]);
    double best = 1e9;
    std::size_t pixels = 0;
    for (int run = 0; run < runs; ++run) {
        const auto started = std::chrono::steady_clock::now();
        Result<Catalogue> catalogue = Catalogue::Open(argv[1]);
        if (!catalogue) return 1;
        pixels = 0;
        for (std::size_t i = 0; i < catalogue.Value().Entries().size(); ++i) {
            const GameFileKind kind = catalogue.Value().Entries()[i].kind;
            if (kind != GameFileKind::kTT && kind != GameFileKind::kCOD && kind != GameFileKind::kSS) continue;
            auto input = std::move(catalogue.Value().OpenEntry(i)).Value();
            if (kind == GameFileKind::kTT) {
                TTImage image;
                if (ReadTTImage(*input, image) == HeaderVerdict::kValid) pixels += image.Pixels.size();
            } else if (kind == GameFileKind::kCOD) {
                CODImage image;
                if (ReadCODImage(*input, image) == HeaderVerdict::kValid) pixels += image.Pixels.size();
            } else {
                SSSpriteFile file;
                if (ReadSSFile(*input, file) != HeaderVerdict::kValid) continue;
                for (const SSBlock& block : file.Blocks)
                    if (const auto* sprite = std::get_if<SSSpriteBlock>(&block))
                        for (std::size_t j = 0; j < sprite->Frames().size(); ++j) {
                            const SSFrame& frame = sprite->Frames()[j];
                            if (!IsEmptyFrame(frame.Header))
                                pixels += DecodeFramePixels(frame.Header, frame.Packed, input->Name(),
                                                            static_cast<std::int32_t>(j)).size();
                        }
            }
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (seconds < best) best = seconds;
    }
    std::printf("%.6f %zu\n", best, pixels);
    return 0;
}
