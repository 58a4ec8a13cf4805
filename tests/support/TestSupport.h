// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tharn::test {

using Bytes = std::vector<std::uint8_t>;

// A fresh directory under the system's temporary folder, removed with its
// contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Whether the tests run on Windows (the windows preset, under wine).
inline constexpr bool kTestsRunOnWindows = THARN_TESTS_ON_WINDOWS != 0;

// A test of something Windows does not have (symbolic links, FIFOs, /proc,
// /dev/full, rlimits) starts with THARN_POSIX_ONLY("reason"): it is skipped
// there with that reason. A test file that cannot even compile there holds
// the line "// POSIX only: reason" near its top; the Windows build leaves it
// out and lists it as a skipped test with that reason.
#define THARN_POSIX_ONLY(reason) \
    if (::tharn::test::kTestsRunOnWindows) GTEST_SKIP() << "POSIX only: " << (reason)
#define THARN_WINDOWS_ONLY(reason) \
    if (!::tharn::test::kTestsRunOnWindows) GTEST_SKIP() << "Windows only: " << (reason)

// What a finished program left behind. exit_status is the program's status,
// or 128 + the signal's number when a signal ended it. On Windows a console
// line ends in CR LF: out and err hold the text with each CR LF read as
// "\n", so that expectations are the same on both systems, and raw_out and
// raw_err the bytes of standard output and error exactly as written.
struct RunResult {
    int exit_status = -1;
    std::string out;
    std::string err;
    std::string raw_out;
    std::string raw_err;
};

// Whether the tests run with the rights of the superuser (never on Windows).
bool RunsAsRoot();

// The path of a built program (build/bin/NAME, with ".exe" on Windows).
std::string ProgramPath(const std::string& name);

// Runs a built program by name with the arguments, in the working directory,
// with standard input empty (or stdin_data), and collects both outputs.
RunResult RunProgram(const std::string& name, const std::vector<std::string>& arguments,
                     const std::filesystem::path& working_directory, std::string_view stdin_data = {});

// The text with each CR LF read as "\n": what a program wrote on the console,
// in the form of the POSIX build.
std::string PlainLineEnds(std::string_view text);

// The path with the system's own separators, as messages show paths: each
// "/" read as "\" on Windows; unchanged on POSIX.
std::string NativePath(std::string path);

Bytes ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes);
void WriteFileText(const std::filesystem::path& path, std::string_view text);
Bytes ToBytes(std::string_view text);

// Every entry below root, as sorted relative paths with "/" between folders
// (directories end in "/").
std::vector<std::string> ListTree(const std::filesystem::path& root);

// Reads a BMP file through Qt's decoder, independent of the project's writer
// (on Windows, where the tests have no Qt, through a small decoder of the
// tests' own, as independent of the project's writer).
struct DecodedBmp {
    bool ok = false;
    int width = 0;
    int height = 0;
    bool indexed = false;
    std::vector<std::uint32_t> color_table;  // 0xAARRGGBB, indexed images only
    std::vector<std::uint8_t> indices;       // indexed images: width * height, top row first
    std::vector<std::uint32_t> rgb;          // every image: 0xRRGGBB per pixel, top row first
};
DecodedBmp DecodeBmpWithQt(const std::filesystem::path& path);

}  // namespace tharn::test
