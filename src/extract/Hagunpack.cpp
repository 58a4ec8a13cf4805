// SPDX-License-Identifier: MIT
#include "extract/Hagunpack.h"

#include <sys/stat.h>

#include "common/Console.h"
#include "extract/Extract.h"
#include "formats/HashFile.h"

namespace tharn {

namespace {

constexpr const char* kBannerLine = "Tharnwick Source file extractor";
constexpr const char* kWarningLine = "early alpha, use at your own risk ...";
constexpr const char* kSpecifyLine = "Please specify hash file and path to HAG-files:";
constexpr const char* kUsageLine = "Usage: hagunpack <hash.has> <x:\\resource>";

bool IsDirectory(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

int RunHagunpack(const std::vector<std::string>& arguments) {
    WriteLine(kBannerLine);
    WriteLine(kWarningLine);
    if (arguments.size() < 2) {
        WriteLine(kSpecifyLine);
        WriteLine(kUsageLine);
        return 0;
    }
    const std::string& archive_directory = arguments[1];
    if (!IsDirectory(archive_directory)) return 0;
    HashFile hash;
    if (!OpenHashFile(hash, arguments[0])) return 0;
    if (!ReadHashFile(hash)) return 0;
    ExtractAll(hash, archive_directory);
    return 0;
}

}  // namespace tharn
