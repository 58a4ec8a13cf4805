// SPDX-License-Identifier: MIT
#include "extract/Hagunpack.h"

#include <memory>

#include "common/Console.h"
#include "common/FileInput.h"
#include "common/Platform.h"
#include "extract/Extract.h"
#include "extract/HashListing.h"
#include "formats/HashFile.h"

namespace tharn {

namespace {

constexpr const char* kBannerLine = "Tharnwick Source file extractor";
constexpr const char* kWarningLine = "early alpha, use at your own risk ...";
constexpr const char* kSpecifyLine = "Please specify hash file and path to HAG-files:";
constexpr const char* kUsageLine = "Usage: hagunpack <hash.has> <x:\\resource>";

bool IsDirectory(const std::string& path) {
    platform::FileStatus status;
    return platform::StatusOfPath(path, platform::LinkPolicy::kFollow, status) == 0 &&
           status.kind == platform::FileKind::kDirectory;
}

// Opens the hash file read-only for the whole run; null when it cannot be
// opened (also when it is no regular file, such as a FIFO).
std::unique_ptr<FileInput> OpenHashFile(const std::string& path) { return FileInput::Open(path); }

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
    std::unique_ptr<FileInput> hash_file = OpenHashFile(arguments[0]);
    if (hash_file == nullptr) return 0;
    HashFileReader reader(*hash_file);
    TArchiveTable archives;
    if (!ReadHashFile(reader, archives)) return 0;
    ExtractAll(reader, archives, archive_directory);
    return 0;
}

}  // namespace tharn
