// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Platform.h"

namespace tharn {

class FileInput;
class SafeFolder;

// A file written through one buffer in large blocks. Every failure throws
// CheckedError naming the file as the caller named it.
//
// Create and TryCreate never touch the file they replace until the new one
// is complete: the bytes go to a temporary file beside it, and Close renames
// that over the target. Without a successful Close the temporary is removed
// and the old file stays as it was, so a write that fails half-way (a full
// disk, a file size limit) loses nothing. A target that is one of the run's
// inputs is refused; a FIFO at the target is replaced, never opened; a
// symbolic link at the target keeps pointing at the new file; a device is
// written as it is.
class FileOutput {
public:
    // Whether Close waits for the disk before a new file takes an old one's
    // place. The rename alone already keeps a reader from ever seeing half a
    // file; the wait adds that a crash right after Close cannot leave the
    // name empty (on file systems that do not flush a replacing file's data
    // with the rename, as ext4 does by default).
    enum class Durability {
        kSyncBeforeReplace,  // files a user could lose: scenes, archives, hash files
        kRegenerable,        // files a program makes again from its inputs (the converters' BMPs)
    };

    // Throws CheckedError(path, "cannot create file: REASON") when the file
    // cannot be created.
    static std::unique_ptr<FileOutput> Create(const std::string& path,
                                              Durability durability = Durability::kSyncBeforeReplace);
    // Null when the file cannot be created, for callers that test it by hand.
    static std::unique_ptr<FileOutput> TryCreate(const std::string& path,
                                                 Durability durability = Durability::kSyncBeforeReplace);
    // For safe extraction: creates the file at relative_path in the folder
    // exclusively (SafeFolder::CreateNewFile) and writes it in place; a partly
    // written file stays when the run fails. Null when it cannot be created,
    // with the system's error in *error when error is given. name is what
    // messages call the file.
    static std::unique_ptr<FileOutput> TryCreateIn(const SafeFolder& folder, const std::string& relative_path,
                                                   const std::string& name, int* error = nullptr);
    ~FileOutput();
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    const std::string& Name() const { return path_; }
    // A block of kDirectWriteSize bytes or more goes to the file at once,
    // without a copy into the buffer.
    void Write(const void* data, std::size_t count);
    static constexpr std::size_t kDirectWriteSize = 64 * 1024;
    // Writes the pieces one after another, straight from where they stand:
    // for blocks that lie apart in memory (the rows of a picture stored
    // bottom-up), without gathering them into the buffer first.
    void WriteGathered(const std::vector<platform::WritePiece>& pieces);
    void Write(const std::vector<std::uint8_t>& bytes) { Write(bytes.data(), bytes.size()); }
    // Appends up to count bytes of source from offset, copied by the system
    // where it can; returns how many it copied (fewer, down to none, where
    // the system cannot or the source ends: the caller writes the rest).
    std::uint64_t CopyFrom(const FileInput& source, std::uint64_t offset, std::uint64_t count);
    // Writes what is buffered, makes a replacing file durable, closes it and
    // puts it in place; a failure throws.
    void Close();

private:
    enum class Placement {
        kReplaceOnClose,  // a temporary file renamed over the target by Close
        kInPlace,         // written where it stands (a new file, or a device)
    };
    FileOutput(std::string path, platform::Handle file, Placement placement);
    static std::unique_ptr<FileOutput> Open(const std::string& path, Durability durability, int& error);
    void Flush();
    void WriteOut(const std::uint8_t* data, std::size_t count);

    std::string path_;
    platform::Handle file_;
    Placement placement_;
    std::string temporary_path_;  // kReplaceOnClose only
    std::string final_path_;      // where Close puts it: path_, or the file a link at path_ points to
    bool sync_before_rename_ = false;
    bool closed_ = false;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace tharn
