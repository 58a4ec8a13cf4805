// SPDX-License-Identifier: MIT
// hagunpack's whole run over one hash file, against a fixed set of archives,
// in a fresh output directory each time. Afterwards the output directory may
// hold nothing but base-name directories, and nothing may have appeared
// beside it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "FuzzSupport.h"
#include "common/CheckedError.h"
#include "extract/Hagunpack.h"

namespace {

namespace fs = std::filesystem;

// Archives named as the seed hash files name them, plus one of each number.
std::string MakeArchives() {
    std::string directory = tharn::fuzz::WorkDirectory() + "/archives";
    fs::create_directory(directory);
    std::string bytes(70000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
    for (const char* name : {"GLOBAL.HAG", "ROOMS.HAG", "A.HAG", "ABC.HAG", "HAG"}) {
        std::ofstream(directory + "/" + name, std::ios::binary) << bytes;
    }
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(fs::path(THARN_SOURCE_DIR) / "samples", ignored))
        if (entry.path().extension() == ".HAG" || entry.path().extension() == ".hag")
            fs::copy_file(entry.path(), fs::path(directory) / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    return directory;
}

void CheckNothingEscaped(const fs::path& output) {
    for (const auto& entry : fs::directory_iterator(output))
        if (!entry.is_directory() || entry.is_symlink()) std::abort();  // only base-name directories
    for (const auto& entry : fs::directory_iterator(output.parent_path())) {
        std::string name = entry.path().filename().string();
        if (name != "archives" && name != "output" && name != "catalogue.has") std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string archives = MakeArchives();
    static const fs::path output = fs::path(tharn::fuzz::WorkDirectory()) / "output";
    std::string hash = tharn::fuzz::WriteInputFile("catalogue.has", data, size);
    fs::create_directories(output);
    if (::chdir(output.c_str()) != 0) std::abort();
    try {
        tharn::RunHagunpack({hash, archives});
    } catch (const tharn::CheckedError&) {
        // A checked failure ends the program with its report: expected.
    }
    CheckNothingEscaped(output);
    tharn::fuzz::ClearDirectory(output.string());
    return 0;
}
