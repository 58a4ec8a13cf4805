// SPDX-License-Identifier: MIT
#include "common/FileOutput.h"

#include <algorithm>
#include <cassert>

#include "common/CheckedError.h"
#include "common/FileInput.h"
#include "common/OutputTarget.h"
#include "common/PathNames.h"
#include "common/SafeFolder.h"

namespace tharn {

namespace {
constexpr std::size_t kBufferSize = 256 * 1024;
// One step of a copy: large enough that a step costs little, small enough
// that a progress line moves.
constexpr std::uint64_t kCopyStepSize = 8u << 20;
// The buffer of a copy the system cannot make itself.
constexpr std::size_t kCopyBufferSize = 1u << 20;
constexpr const char* kCannotCreate = "cannot create file: ";
constexpr const char* kCannotOpenForWriting = "cannot open for writing: ";
}  // namespace

bool FileOutput::WaitsForDisk(Durability durability, bool replaces_a_file) {
    // Only a file that a user could lose is worth the wait for the disk.
    return replaces_a_file && durability == Durability::kSyncBeforeReplace;
}

std::unique_ptr<FileOutput> FileOutput::Open(const std::string& path, Durability durability, int& error) {
    OutputTarget target;
    if ((error = FindOutputTarget(path, target)) != 0) return nullptr;
    platform::Handle file;
    if (target.kind == OutputTarget::Kind::kDevice) {
        if ((error = platform::OpenDeviceForWriting(path, file)) != 0) return nullptr;
        return std::unique_ptr<FileOutput>(new FileOutput(path, std::move(file), Placement::kInPlace));
    }
    std::string temporary_path;
    RemovedOnInterrupt watch;
    if ((error = CreateTemporaryBeside(target.final_path, temporary_path, file, watch)) != 0) return nullptr;
    // The new file keeps the permissions of the one it replaces, as when the
    // old one was rewritten; where that is not allowed it keeps the default.
    if (target.kind == OutputTarget::Kind::kReplacedFile) platform::SetPermissions(file, target.permissions);
    std::unique_ptr<FileOutput> output(new FileOutput(path, std::move(file), Placement::kReplaceOnClose));
    output->temporary_watch_ = std::move(watch);
    output->temporary_path_ = std::move(temporary_path);
    output->final_path_ = std::move(target.final_path);
    output->sync_before_rename_ = WaitsForDisk(durability, target.kind == OutputTarget::Kind::kReplacedFile);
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
                                                    const std::string& name, int* error, const std::string& run_name) {
    platform::Handle file;
    const int failure = folder.CreateNewFile(relative_path, file, run_name.empty() ? name : run_name);
    if (error != nullptr) *error = failure;
    if (failure != 0) return nullptr;
    return std::unique_ptr<FileOutput>(new FileOutput(name, std::move(file), Placement::kInPlace));
}

std::unique_ptr<FileOutput> FileOutput::TryReplaceIn(const SafeFolder& folder, const std::string& folder_path,
                                                     const std::string& name, const std::string& name_shown,
                                                     int* error, Durability durability) {
    // As Create: a file that may not be written is not replaced either.
    const std::string final_path = JoinPath(folder_path, name);
    platform::FileStatus existing;
    int failure = 0;
    if (platform::StatusOfPath(final_path, platform::LinkPolicy::kNoFollow, existing) == 0 &&
        existing.kind == platform::FileKind::kRegular)
        failure = platform::CheckWritable(final_path);
    platform::Handle file;
    SafeFolder::Replacement replacement;
    RemovedOnInterrupt watch;
    {
        // The temporary is made and registered as one step, so that an
        // interrupt in between cannot leave it behind.
        const TemporaryCreation creating;
        if (failure == 0) failure = folder.CreateReplacement(name, name_shown, file, replacement);
        if (failure == 0) watch = RemovedOnInterrupt(JoinPath(folder_path, replacement.temporary_name));
    }
    if (error != nullptr) *error = failure;
    if (failure != 0) return nullptr;
    // As Open: the new file keeps the permissions of the one it replaces.
    if (replacement.replaces_file) platform::SetPermissions(file, replacement.permissions);
    std::unique_ptr<FileOutput> output(new FileOutput(name_shown, std::move(file), Placement::kReplaceOnClose));
    output->temporary_watch_ = std::move(watch);
    output->temporary_path_ = JoinPath(folder_path, replacement.temporary_name);
    output->final_path_ = final_path;
    output->sync_before_rename_ = WaitsForDisk(durability, replacement.replaces_file);
    return output;
}

std::unique_ptr<FileOutput> FileOutput::Stage(const std::string& target, std::uint32_t permissions,
                                              Durability durability) {
    platform::Handle file;
    std::string temporary_path;
    RemovedOnInterrupt watch;
    if (int error = CreateTemporaryBeside(target, temporary_path, file, watch))
        throw CheckedError(target, kCannotCreate + SystemReason(error));
    std::unique_ptr<FileOutput> output(new FileOutput(target, std::move(file), Placement::kStaged));
    output->temporary_watch_ = std::move(watch);
    output->temporary_path_ = std::move(temporary_path);
    output->final_path_ = target;
    if (int error = platform::SetPermissions(output->file_, permissions)) throw CheckedError(target, SystemReason(error));
    platform::FileStatus old;
    const bool replaces = platform::StatusOfPath(target, platform::LinkPolicy::kFollow, old) == 0 &&
                          old.kind == platform::FileKind::kRegular;
    output->sync_before_rename_ = WaitsForDisk(durability, replaces);
    return output;
}

std::unique_ptr<FileOutput> FileOutput::Append(const std::string& path, const std::string& name) {
    platform::Handle file;
    platform::FileStatus status;
    if (int error = platform::OpenForAppending(path, file, status))
        throw CheckedError(name, kCannotOpenForWriting + SystemReason(error));
    std::unique_ptr<FileOutput> output(new FileOutput(name, std::move(file), Placement::kAppended));
    output->old_size_ = status.size;
    output->growing_watch_ = CutBackOnInterrupt(output->file_, status.size);
    return output;
}

FileOutput::FileOutput(std::string path, platform::Handle file, Placement placement)
    : path_(std::move(path)), file_(std::move(file)), placement_(placement) {
    // Reserved once: Flush clears the vector but keeps its capacity, and Write flushes before the
    // size would pass kBufferSize, so it does not grow again.
    buffer_.reserve(kBufferSize);
}

FileOutput::~FileOutput() {
    if (placement_ == Placement::kStaged) {
        if (!committed_) {
            file_.Close();
            platform::RemovePath(temporary_path_);
        }
        return;
    }
    if (placement_ == Placement::kAppended && !kept_) {
        CutBack();
        return;
    }
    if (closed_) return;
    if (placement_ == Placement::kInPlace || placement_ == Placement::kAppended) {
        // What was written so far stays, as for a file written in place.
        try {
            Flush();
        } catch (...) {
            // Quiet on this path: the caller is already leaving through an error.
        }
        file_.Close();
        return;
    }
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

void FileOutput::CopyFrom(FileInput& source, std::uint64_t offset, std::uint64_t count, const CopyStep& step) {
    Flush();  // what came before goes first
    std::uint64_t copied = 0;
    while (copied < count) {
        std::size_t done = 0;
        const auto part = static_cast<std::size_t>(std::min(count - copied, kCopyStepSize));
        // A failure of the system's copy may be the reader's or the
        // writer's; the buffer loop below finds which and names it.
        if (platform::CopyRange(source.SystemHandle(), offset + copied, file_, part, done) != 0 || done == 0) break;
        copied += done;
        if (step) step(done);
    }
    if (copied == count) return;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(count - copied, kCopyBufferSize)));
    source.Seek(static_cast<std::int64_t>(offset + copied));
    while (copied < count) {
        const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(count - copied, buffer.size()));
        source.ReadExact(buffer.data(), part);
        WriteOut(buffer.data(), part);
        copied += part;
        if (step) step(part);
    }
}

void FileOutput::Close() {
    if (closed_) return;
    // An appended file is closed only once its new bytes are to stay.
    assert(placement_ != Placement::kAppended || kept_);
    Flush();
    if (sync_before_rename_) {
        if (int error = platform::SyncFile(file_)) throw CheckedError(path_, SystemReason(error));
    }
    if (int error = file_.Close()) throw CheckedError(path_, SystemReason(error));
    if (placement_ == Placement::kReplaceOnClose) {
        if (int error = platform::RenamePath(temporary_path_, final_path_)) throw CheckedError(path_, SystemReason(error));
        temporary_watch_.Forget();
    }
    closed_ = true;
}

void FileOutput::Commit() {
    assert(placement_ == Placement::kStaged && closed_ && !committed_);
    if (int error = platform::RenamePath(temporary_path_, final_path_)) throw CheckedError(path_, SystemReason(error));
    temporary_watch_.Forget();
    committed_ = true;
}

void FileOutput::SyncFolder() {
    assert(placement_ == Placement::kStaged && committed_);
    const std::string folder = FolderOf(final_path_);
    if (int error = platform::SyncFolder(folder)) throw CheckedError(folder, SystemReason(error));
}

void FileOutput::Sync() {
    assert(placement_ == Placement::kAppended);
    Flush();
    if (int error = platform::SyncFile(file_)) throw CheckedError(path_, SystemReason(error));
}

void FileOutput::CutBack() {
    // Quiet: the caller is already leaving through an error. What is still
    // buffered belongs to the bytes cut off.
    buffer_.clear();
    growing_watch_.Forget();  // cut here, and before the handle is closed
    if (!file_.IsOpen()) return;
    platform::TruncateFile(file_, old_size_);
    platform::SyncFile(file_);
    file_.Close();
}

}  // namespace tharn
