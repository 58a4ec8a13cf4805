// SPDX-License-Identifier: MIT
#include "common/FileOutput.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "common/CheckedError.h"

namespace tharn {

namespace {
constexpr std::size_t kBufferSize = 256 * 1024;

int CreateDescriptor(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}
}  // namespace

std::unique_ptr<FileOutput> FileOutput::Create(const std::string& path) {
    int descriptor = CreateDescriptor(path);
    if (descriptor < 0) throw CheckedError(path, "cannot create file: " + SystemReason(errno));
    return std::unique_ptr<FileOutput>(new FileOutput(path, descriptor));
}

std::unique_ptr<FileOutput> FileOutput::TryCreate(const std::string& path) {
    int descriptor = CreateDescriptor(path);
    if (descriptor < 0) return nullptr;
    return std::unique_ptr<FileOutput>(new FileOutput(path, descriptor));
}

FileOutput::FileOutput(std::string path, int descriptor) : path_(std::move(path)), descriptor_(descriptor) {
    buffer_.reserve(kBufferSize);
}

FileOutput::~FileOutput() {
    if (descriptor_ < 0) return;
    try {
        Flush();
    } catch (...) {
        // Quiet on this path: the caller is already leaving through an error.
    }
    ::close(descriptor_);
}

void FileOutput::Write(const void* data, std::size_t count) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (buffer_.size() + count > kBufferSize) Flush();
    if (count >= kBufferSize) {
        buffer_.assign(bytes, bytes + count);
        Flush();
        return;
    }
    buffer_.insert(buffer_.end(), bytes, bytes + count);
}

void FileOutput::Flush() {
    const std::uint8_t* data = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0) {
        ssize_t done = ::write(descriptor_, data, left);
        if (done < 0) {
            if (errno == EINTR) continue;
            buffer_.clear();
            throw CheckedError(path_, SystemReason(errno));
        }
        data += done;
        left -= static_cast<std::size_t>(done);
    }
    buffer_.clear();
}

void FileOutput::Close() {
    if (descriptor_ < 0) return;
    Flush();
    int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0) throw CheckedError(path_, SystemReason(errno));
}

}  // namespace tharn
