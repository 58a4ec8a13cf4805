// SPDX-License-Identifier: MIT
#include "common/FileOutput.h"

#include <algorithm>

#include "common/CheckedError.h"
#include "common/FileInput.h"
#include "common/OutputTarget.h"
#include "common/SafeFolder.h"

namespace tharn {

namespace {
// Writes output through a buffer to a file in one of two placements. Open sends a device's bytes
// straight to it and other targets' bytes to a temporary file that Close renames into place;
// TryCreateIn writes a new file where it stands. Small writes collect in buffer_, while large
// blocks, gathered pieces and system copies flush it first, which keeps the bytes in the order of
// the calls. A caller must end with Close, since the destructor removes an unfinished temporary
// file.
constexpr std::size_t kBufferSize = 256 * 1024;
// One call of the system's copy moves at most this much.
constexpr std::uint64_t kLargestCopy = 1u << 30;
constexpr const char* kCannotCreate = "cannot create file: ";
}  // namespace

std::unique_ptr<FileOutput> FileOutput::Open(const std::string& path, Durability durability, int& error) {
    OutputTarget target;
    // The target is examined before anything is created, so a refused one leaves no temporary file
    // behind.
    if ((error = FindOutputTarget(path, target)) != 0) return nullptr;
    platform::Handle file;
    if (target.kind == OutputTarget::Kind::kDevice) {
        if ((error = platform::OpenDeviceForWriting(path, file)) != 0) return nullptr;
        return std::unique_ptr<FileOutput>(new FileOutput(path, std::move(file), Placement::kInPlace));
    }
    std::string temporary_path;
    if ((error = CreateTemporaryBeside(target.final_path, temporary_path, file)) != 0) return nullptr;
    // The new file keeps the permissions of the one it replaces, as when the
    // old one was rewritten; where that is not allowed it keeps the default.
    if (target.kind == OutputTarget::Kind::kReplacedFile) platform::SetPermissions(file, target.permissions);
    std::unique_ptr<FileOutput> output(new FileOutput(path, std::move(file), Placement::kReplaceOnClose));
    output->temporary_path_ = std::move(temporary_path);
    output->final_path_ = std::move(target.final_path);
    // Only a file that a user could lose is worth the wait for the disk.
    output->sync_before_rename_ =
        target.kind == OutputTarget::Kind::kReplacedFile && durability == Durability::kSyncBeforeReplace;
    return output;
}

std::unique_ptr<FileOutput> FileOutput::Create(const std::string& path, Durability durability) {
    int error = 0;
    std::unique_ptr<FileOutput> output = Open(path, durability, error);
    if (output == nullptr) throw CheckedError(path, kCannotCreate + SystemReason(error));
    return output;
}

std::unique_ptr<FileOutput> FileOutput::TryCreate(const std::string& path, Durability durability) {
    int error = 0;
    return Open(path, durability, error);
}

std::unique_ptr<FileOutput> FileOutput::TryCreateIn(const SafeFolder& folder, const std::string& relative_path,
                                                    const std::string& name, int* error) {
    platform::Handle file;
    const int failure = folder.CreateNewFile(relative_path, file, name);
    if (error != nullptr) *error = failure;
    if (failure != 0) return nullptr;
    return std::unique_ptr<FileOutput>(new FileOutput(name, std::move(file), Placement::kInPlace));
}

FileOutput::FileOutput(std::string path, platform::Handle file, Placement placement)
    : path_(std::move(path)), file_(std::move(file)), placement_(placement) {
    // Reserved once: Flush clears the vector but keeps its capacity, and Write flushes before the
    // size would pass kBufferSize, so it does not grow again.
    buffer_.reserve(kBufferSize);
}

FileOutput::~FileOutput() {
    // closed_ is set only when every step of Close succeeded, so a Close that threw also comes
    // through here.
    if (closed_) return;
    if (placement_ == Placement::kInPlace) {
        // What was written so far stays, as for a file written in place.
        try {
            Flush();
        } catch (...) {
            // Quiet on this path: the caller is already leaving through an error.
        }
        file_.Close();
        return;
    }
    // The handle goes first, since some platforms do not remove a file that is still open.
    file_.Close();
    platform::RemovePath(temporary_path_);
}

void FileOutput::Write(const void* data, std::size_t count) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (count >= kDirectWriteSize) {
        Flush();  // what came before goes first
        WriteOut(bytes, count);
        return;
    }
    // With 262,000 bytes waiting, 144 more fill the buffer to exactly 262,144 and stay; 145 flush
    // it first. count is below kDirectWriteSize here, so it fits after a flush.
    if (buffer_.size() + count > kBufferSize) Flush();
    buffer_.insert(buffer_.end(), bytes, bytes + count);
}

void FileOutput::Flush() {
    if (buffer_.empty()) return;
    std::size_t done = 0;
    int error = platform::WriteAll(file_, buffer_.data(), buffer_.size(), done);
    // Cleared before the throw, so the destructor's Flush does not write the same bytes a second
    // time.
    buffer_.clear();
    if (error != 0) throw CheckedError(path_, SystemReason(error));
}

void FileOutput::WriteOut(const std::uint8_t* data, std::size_t count) {
    std::size_t done = 0;
    if (int error = platform::WriteAll(file_, data, count, done)) throw CheckedError(path_, SystemReason(error));
}

void FileOutput::WriteGathered(const std::vector<platform::WritePiece>& pieces) {
    Flush();  // what came before goes first
    std::size_t done = 0;
    if (int error = platform::WriteAllGathered(file_, pieces.data(), pieces.size(), done))
        throw CheckedError(path_, SystemReason(error));
}

std::uint64_t FileOutput::CopyFrom(const FileInput& source, std::uint64_t offset, std::uint64_t count) {
    Flush();
    std::uint64_t copied = 0;
    while (copied < count) {
        std::size_t done = 0;
        // At full steps, 2.5 GiB goes as 1 GiB, 1 GiB and 0.5 GiB. The cap also keeps the cast
        // within a 32-bit size_t.
        auto step = static_cast<std::size_t>(std::min(count - copied, kLargestCopy));
        // A copy of nothing must end the loop too, or it would never finish once the source has
        // ended. Errors are not thrown: the caller goes on from offset plus the returned count.
        if (platform::CopyRange(source.SystemHandle(), offset + copied, file_, step, done) != 0 || done == 0) break;
        copied += done;
    }
    return copied;
}

void FileOutput::Close() {
    if (closed_) return;
    Flush();
    if (sync_before_rename_) {
        // Comes after Flush, as bytes still in buffer_ would not be covered, and before the close,
        // as it needs the handle.
        if (int error = platform::SyncFile(file_)) throw CheckedError(path_, SystemReason(error));
    }
    // A close can report a write that failed late, so it is checked before the rename gives up the
    // old file.
    if (int error = file_.Close()) throw CheckedError(path_, SystemReason(error));
    if (placement_ == Placement::kReplaceOnClose) {
        if (int error = platform::RenamePath(temporary_path_, final_path_)) throw CheckedError(path_, SystemReason(error));
    }
    // Set last, so that a failure in a step above still lets the destructor remove the temporary
    // file.
    closed_ = true;
}

}  // namespace tharn
