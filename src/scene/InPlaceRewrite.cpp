// SPDX-License-Identifier: MIT
#include "scene/InPlaceRewrite.h"

#include <cerrno>

#include "common/CheckedError.h"
#include "common/Platform.h"

namespace tharn {

namespace {

constexpr const char* kLeftAsItWas = "; the file was left as it was";
constexpr const char* kNotWrittenBack = "; the old contents could not be written back (";
constexpr const char* kMayBeDamaged = "), so the file may be damaged";

// Puts contents into the file from its start and cuts it to their length,
// made durable: 0 or the first error.
int WriteWhole(InPlaceFile& file, const std::string& contents) {
    if (int error = file.WriteAt(0, contents.data(), contents.size())) return error;
    if (int error = file.Resize(contents.size())) return error;
    return file.Sync();
}

// The rewrite through the platform layer's file calls.
class SystemInPlaceFile final : public InPlaceFile {
public:
    int Open(const std::string& path) override {
        platform::FileStatus status;
        // Only a regular file is rewritten; a device or FIFO is no file a
        // scene could be kept in.
        return platform::OpenForUpdating(path, file_, status);
    }

    int ReadAll(std::string& contents) override {
        contents.clear();
        char block[64 * 1024];
        for (;;) {
            std::size_t got = 0;
            if (int error = platform::ReadAt(file_, contents.size(), block, sizeof block, got)) return error;
            if (got == 0) return 0;
            contents.append(block, got);
        }
    }

    int WriteAt(std::uint64_t offset, const char* data, std::size_t count) override {
        std::size_t done = 0;
        return platform::WriteAllAt(file_, offset, data, count, done);
    }

    int Resize(std::uint64_t size) override { return platform::TruncateFile(file_, size); }

    int Sync() override { return platform::SyncFile(file_); }

    int Close() override { return file_.IsOpen() ? file_.Close() : 0; }

private:
    platform::Handle file_;
};

}  // namespace

std::unique_ptr<InPlaceFile> MakeSystemInPlaceFile() { return std::make_unique<SystemInPlaceFile>(); }

bool InPlaceRewrite::Begin() {
    if (file_.Open(path_) == 0 && file_.ReadAll(old_contents_) == 0) return true;
    file_.Close();
    return false;
}

void InPlaceRewrite::Replace(const std::string& text) {
    if (int error = WriteWhole(file_, text)) {
        const int restored = WriteWhole(file_, old_contents_);
        file_.Close();
        if (restored == 0) throw CheckedError(path_, SystemReason(error) + kLeftAsItWas);
        throw CheckedError(path_, SystemReason(error) + kNotWrittenBack + SystemReason(restored) + kMayBeDamaged);
    }
    if (int error = file_.Close()) throw CheckedError(path_, SystemReason(error));
}

}  // namespace tharn
