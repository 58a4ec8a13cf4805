// SPDX-License-Identifier: MIT
#include "scene/InPlaceRewrite.h"

#include <cerrno>

#include "common/CheckedError.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

#if !defined(_WIN32)

class SystemInPlaceFile final : public InPlaceFile {
public:
    ~SystemInPlaceFile() override {
        if (descriptor_ >= 0) ::close(descriptor_);
    }

    int Open(const std::string& path) override {
        descriptor_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (descriptor_ < 0) return errno;
        struct stat status {};
        if (::fstat(descriptor_, &status) != 0) return errno;
        // Only a regular file is rewritten; a device or FIFO is no file a
        // scene could be kept in.
        return S_ISREG(status.st_mode) ? 0 : EINVAL;
    }

    int ReadAll(std::string& contents) override {
        contents.clear();
        char block[64 * 1024];
        for (;;) {
            const ssize_t got = ::pread(descriptor_, block, sizeof block, static_cast<off_t>(contents.size()));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return errno;
            if (got == 0) return 0;
            contents.append(block, static_cast<std::size_t>(got));
        }
    }

    int WriteAt(std::uint64_t offset, const char* data, std::size_t count) override {
        std::size_t done = 0;
        while (done < count) {
            const ssize_t wrote = ::pwrite(descriptor_, data + done, count - done, static_cast<off_t>(offset + done));
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote < 0) return errno;
            if (wrote == 0) return EIO;
            done += static_cast<std::size_t>(wrote);
        }
        return 0;
    }

    int Resize(std::uint64_t size) override {
        return ::ftruncate(descriptor_, static_cast<off_t>(size)) == 0 ? 0 : errno;
    }

    int Sync() override { return ::fsync(descriptor_) == 0 ? 0 : errno; }

    int Close() override {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return descriptor < 0 || ::close(descriptor) == 0 ? 0 : errno;
    }

private:
    int descriptor_ = -1;
};

#else

// No rewrite in place here yet: the file counts as one that cannot be opened.
class SystemInPlaceFile final : public InPlaceFile {
public:
    int Open(const std::string&) override { return ENOSYS; }
    int ReadAll(std::string&) override { return ENOSYS; }
    int WriteAt(std::uint64_t, const char*, std::size_t) override { return ENOSYS; }
    int Resize(std::uint64_t) override { return ENOSYS; }
    int Sync() override { return ENOSYS; }
    int Close() override { return 0; }
};

#endif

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
