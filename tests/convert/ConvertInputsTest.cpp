// SPDX-License-Identifier: MIT
// The three conversions read their file through any input: from a slice of
// an archive they print the same lines and write the same BMP files as the
// programs do for the file on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>

#include "common/Console.h"
#include "common/MemoryInput.h"
#include "common/SliceInput.h"
#include "convert/CODConvert.h"
#include "convert/SpriteDump.h"
#include "convert/TTConvert.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

struct ConversionCase {
    const char* program;
    const char* sample;
    std::vector<std::string> outputs;
};

void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.program; }

class ConvertInputsTest : public testing::TestWithParam<ConversionCase> {};

Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// The converter of each program, run on an input the test opened.
std::string ConvertThrough(const std::string& program, Input& input, const std::string& path) {
    testing::internal::CaptureStdout();
    if (program == "tiledump") {
        TTConverter converter;
        EXPECT_TRUE(converter.CheckHeader(input));
        converter.Convert(input, path);
    } else if (program == "layerdump") {
        CODConverter converter;
        EXPECT_TRUE(converter.CheckHeader(input));
        converter.Convert(input, path);
    } else {
        SpriteDumpConverter converter;
        EXPECT_TRUE(converter.CheckHeader(input));
        converter.Convert(input, path);
    }
    FlushOutput();
    return tharn::test::PlainLineEnds(testing::internal::GetCapturedStdout());
}

TEST_P(ConvertInputsTest, ASliceOfAnArchiveConvertsAsTheFileOnDisk) {
    const ConversionCase& c = GetParam();
    const Bytes file = test::ReadFileBytes(fs::path(THARN_SOURCE_DIR) / "samples" / c.sample);
    test::TempDir dir;
    fs::create_directory(dir / "disk");
    fs::create_directory(dir / "archive");
    test::WriteFileBytes(dir / "disk" / c.sample, file);
    const test::RunResult run = test::RunProgram(c.program, {c.sample}, dir / "disk");
    ASSERT_EQ(run.exit_status, 0) << run.err;

    MemoryInput base("GAME.HAG", Joined({Bytes(333, 0xEE), file, Bytes(77, 0xEE)}));
    SliceInput entry(base, 333, file.size());
    const std::string path = (dir / "archive" / c.sample).string();
    const std::string out = ConvertThrough(c.program, entry, path);
    // The lines name the path they were given instead of the bare name.
    std::string expected = run.out;
    for (std::size_t at = 0; (at = expected.find(c.sample, at)) != std::string::npos; at += path.size())
        expected.replace(at, std::string(c.sample).size(), path);
    EXPECT_EQ(out, expected);
    for (const std::string& output : c.outputs)
        EXPECT_TRUE(test::ReadFileBytes(dir / "archive" / output) == test::ReadFileBytes(dir / "disk" / output))
            << output;
}

INSTANTIATE_TEST_SUITE_P(Programs, ConvertInputsTest,
                         testing::Values(ConversionCase{"tiledump", "hall.tt", {"hall.bmp"}},
                                         ConversionCase{"layerdump", "hallwalk.cod", {"hallwalk.bmp"}},
                                         ConversionCase{"spritedump", "walker.ss",
                                                        {"walker#0.bmp", "walker#3.bmp", "walker#7.bmp"}}));

}  // namespace
}  // namespace tharn
