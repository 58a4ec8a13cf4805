// SPDX-License-Identifier: MIT
#include "common/OutputTarget.h"

#include <cerrno>
#include <cstdio>
#include <random>

#include "common/PathSeparators.h"
#include "common/RunInputs.h"

namespace tharn {

namespace {

// A name this long leaves room for the temporary's dot and suffix within
// the usual 255-byte limit of a name.
constexpr std::size_t kLongestNameInTemporary = 200;

std::string RandomSuffix() {
    // One per thread: tharn export writes several files at once.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(generator() & 0xFFFFFFFFu));
    return digits;
}

}  // namespace

int FindOutputTarget(const std::string& path, OutputTarget& target) {
    target = OutputTarget{OutputTarget::Kind::kNewFile, path, 0};
    if (path.empty()) return ENOENT;
    // A name that ends in a separator can only be a folder.
    if (platform::IsSeparator(path.back())) return EISDIR;
    // A name the system takes for a device or changes as it writes.
    if (int refused = platform::CheckNamedOutput(path)) return refused;
    platform::FileStatus status;
    int error = platform::StatusOfPath(path, platform::LinkPolicy::kFollow, status);
    // Missing, or a link to nothing, which the new file then replaces.
    if (error == ENOENT) return 0;
    if (error != 0) return error;
    if (IsInputOfThisRun(status.identity)) return platform::kInputOfThisRun;
    if (status.kind == platform::FileKind::kDirectory) return EISDIR;
    if (status.kind == platform::FileKind::kDevice) {
        target.kind = OutputTarget::Kind::kDevice;
        return 0;
    }
    platform::FileStatus own;
    if (platform::StatusOfPath(path, platform::LinkPolicy::kNoFollow, own) == 0 &&
        own.kind == platform::FileKind::kSymbolicLink) {
        if (int resolved = platform::ResolvedPath(path, target.final_path)) return resolved;
    }
    if (status.kind == platform::FileKind::kRegular) {
        // As when the file itself was opened for writing.
        if (int writable = platform::CheckWritable(target.final_path)) return writable;
        target.kind = OutputTarget::Kind::kReplacedFile;
        target.permissions = status.permissions;
    }
    return 0;
}

std::string TemporaryNameFor(const std::string& name) {
    return "." + (name.size() > kLongestNameInTemporary ? std::string("tharn") : name) + "." + RandomSuffix() + ".tmp";
}

int CreateTemporaryBeside(const std::string& final_path, std::string& temporary_path, platform::Handle& file,
                          RemovedOnInterrupt& watch) {
    std::size_t slash = LastSeparator(final_path);
    std::string folder = slash == std::string::npos ? std::string() : final_path.substr(0, slash + 1);
    const std::string name = final_path.substr(folder.size());
    int error = EEXIST;
    const TemporaryCreation creating;
    for (int attempt = 0; attempt < kTemporaryAttempts && error == EEXIST; ++attempt) {
        temporary_path = folder + TemporaryNameFor(name);
        error = platform::CreateExclusiveIn(nullptr, temporary_path, file);
    }
    if (error == 0) watch = RemovedOnInterrupt(temporary_path);
    return error;
}

}  // namespace tharn
