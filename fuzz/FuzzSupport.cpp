// SPDX-License-Identifier: MIT
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace tharn::fuzz {

// Gives fuzz targets a scratch folder on disk, so that code taking a path can be fed bytes from
// memory. WriteInputFile creates the folder through WorkDirectory on first use, and a repeated
// name replaces the earlier file. Failed setup or writing aborts the process, while errors during
// removal are ignored.
const std::string& WorkDirectory() {
    static std::string directory = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tharn-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
        return pattern;
    }();
    // Registered after the string is built, so at exit the handler runs before the string is
    // destroyed.
    static const bool cleanup_registered = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(directory, ignored);
        });
        return true;
    }();
    (void)cleanup_registered;
    return directory;
}

std::string WriteInputFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::string path = WorkDirectory() + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    // An empty input skips fwrite, where data may be null, and still leaves an empty file.
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    return path;
}

void ClearDirectory(const std::string& directory) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

}  // namespace tharn::fuzz
