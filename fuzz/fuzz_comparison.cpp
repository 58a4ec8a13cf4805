// SPDX-License-Identifier: MIT
// tharn diff's description of a changed entry on any bytes: the first byte
// picks a sample file of a kind (scene, TT, COD, SS), the rest is compared
// with it both ways and drawn where a picture changed. Nothing may throw,
// and the sample compared with itself differs in nothing.
#include <cstdlib>
#include <string>
#include <vector>

#include "common/Limits.h"
#include "comparison/DifferencePicture.h"
#include "comparison/DifferenceText.h"
#include "comparison/EntryComparison.h"

namespace {

std::vector<std::uint8_t> Sample(const std::string& name) {
    std::FILE* file = std::fopen((std::string(THARN_SOURCE_DIR) + "/samples/" + name).c_str(), "rb");
    if (file == nullptr) std::abort();
    std::vector<std::uint8_t> bytes;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) bytes.push_back(static_cast<std::uint8_t>(c));
    std::fclose(file);
    return bytes;
}

// Draws each changed picture that is small enough to draw quickly.
std::string Draw(const std::string&, const tharn::PictureChange&, const tharn::IndexedPicture& old_picture,
                 const tharn::IndexedPicture& new_picture) {
    const tharn::DifferenceLayout layout = tharn::LayOutDifference(old_picture, new_picture);
    if (std::int64_t{layout.width} * layout.height <= 4 * 1024 * 1024) tharn::DrawDifference(old_picture, new_picture);
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const kNames[] = {"hall.def", "hall.tt", "hallwalk.cod", "walker.ss"};
    const std::string name = kNames[data[0] % 4];
    static std::vector<std::uint8_t> samples[4];
    std::vector<std::uint8_t>& sample = samples[data[0] % 4];
    if (sample.empty()) sample = Sample(name);
    const std::vector<std::uint8_t> other(data + 1, data + size);
    const tharn::EntryDifference same = tharn::DescribeChange(name, sample, sample, Draw);
    if ((same.scene && !same.scene->Empty()) || !same.pictures.empty() || !same.palettes.empty()) std::abort();
    tharn::DifferenceLine(tharn::DescribeChange(name, sample, other, Draw));
    tharn::DifferenceLine(tharn::DescribeChange(name, other, sample, Draw));
    return 0;
}
