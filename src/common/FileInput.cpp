// SPDX-License-Identifier: MIT
#include "common/FileInput.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/CheckedError.h"

namespace tharn {

std::unique_ptr<FileInput> FileInput::Open(const std::string& path) {
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<FileInput>(new FileInput(path, descriptor));
}

FileInput::FileInput(std::string path, int descriptor) : Input(std::move(path)), descriptor_(descriptor) {}

FileInput::~FileInput() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

void FileInput::Close() {
    if (descriptor_ < 0) return;
    int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0) throw CheckedError(Name(), SystemReason(errno));
}

std::size_t FileInput::DeviceRead(std::uint64_t offset, std::uint8_t* destination, std::size_t capacity) {
    if (descriptor_ < 0) throw CheckedError(Name(), "file is closed");
    for (;;) {
        ssize_t got = ::pread(descriptor_, destination, capacity, static_cast<off_t>(offset));
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw CheckedError(Name(), SystemReason(errno));
    }
}

std::uint64_t FileInput::DeviceSize() {
    struct stat status {};
    if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0) throw CheckedError(Name(), SystemReason(errno));
    return static_cast<std::uint64_t>(status.st_size);
}

}  // namespace tharn
