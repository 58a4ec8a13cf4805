// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/InterruptCleanup.h"
#include "common/Platform.h"

namespace tharn {

class FileInput;
class SafeFolder;

// A file written through one buffer in large blocks. Every failure throws
// CheckedError naming the file as the caller named it. Its modes:
//
//  - Create, TryCreate (replaced on Close): never touch the file they replace
//    until the new one is complete: the bytes go to a temporary file beside
//    it, and Close renames that over the target. Without a successful Close
//    the temporary is removed and the old file stays as it was, so a write
//    that fails half-way (a full disk, a file size limit) loses nothing. A
//    target that is one of the run's inputs is refused; a FIFO at the target
//    is replaced, never opened; a symbolic link at the target keeps pointing
//    at the new file; a device is written as it is.
//  - Stage (committed by the caller): written to a temporary beside the
//    target as above, but Close only completes it; Commit renames it over
//    the target (the target itself, never what a link there points to), so
//    a caller that writes several files puts them in place in the order it
//    chooses, once every one is complete. Without a Commit the temporary is
//    removed.
//  - Append (kept by the caller): an existing file opened for appending; the
//    new bytes go after its old ones, and unless Keep is called it is cut
//    back to its old length when the object goes.
//  - TryReplaceIn (a given folder): replaced on Close as by Create, the
//    temporary made in a SafeFolder and a link at the name refused.
//  - TryCreateIn (safe extraction): a new file created in a SafeFolder and
//    written where it stands; a partly written file stays.
//
// Every temporary is named by one rule (CreateTemporaryBeside in
// OutputTarget.h: ".NAME.XXXXXXXX.tmp" in the target's folder). In a
// program that cleans up on an interrupt (InterruptCleanup.h), an interrupt
// removes every temporary and cuts every appended file not yet kept back
// to its old length.
//
// When the disk is waited for, in every mode (the one place that decides it
// is WaitsForDisk in FileOutput.cpp):
//  - a file that takes the place of an old regular file (Close of Create,
//    Close of Stage) is flushed to disk first when its Durability is
//    kSyncBeforeReplace, never when it is kRegenerable;
//  - an appended file is flushed to disk by Sync, which its caller runs
//    before anything points at the new bytes, and again after a cut back;
//  - a folder is flushed to disk by SyncFolder after a Commit, for a rename
//    that must itself survive a crash (the in-place replacement's switch).
class FileOutput {
public:
    // Whether Close waits for the disk before a new file takes an old one's
    // place. The rename alone already keeps a reader from ever seeing half a
    // file; the wait adds that a crash right after Close cannot leave the
    // name empty (on file systems that do not flush a replacing file's data
    // with the rename, as ext4 does by default).
    enum class Durability {
        kSyncBeforeReplace,  // files a user could lose: scenes, archives, hash files
        kRegenerable,        // files made again from inputs that stay (the converters' BMPs, a set
                             // written to a folder of its own beside the old one)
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
    // run_name is the name the run knows the file by (SafeFolder::CreateNewFile;
    // name when empty).
    static std::unique_ptr<FileOutput> TryCreateIn(const SafeFolder& folder, const std::string& relative_path,
                                                   const std::string& name, int* error = nullptr,
                                                   const std::string& run_name = {});
    // For a folder given to a command (tharn export's -o DIR): the file name
    // in the folder, opened at folder_path as the user named it, replaced on
    // Close as Create replaces its target, but never through a link: the
    // temporary is created in the folder (SafeFolder::CreateReplacement,
    // which refuses a link at the name) and renamed over the name itself.
    // name_shown is what messages call the file, and the name the run knows
    // it by. Null when it cannot be created, with the system's error in
    // *error.
    static std::unique_ptr<FileOutput> TryReplaceIn(const SafeFolder& folder, const std::string& folder_path,
                                                    const std::string& name, const std::string& name_shown,
                                                    int* error, Durability durability = Durability::kSyncBeforeReplace);
    // A file staged beside target, with the given permissions; Close
    // completes it and Commit puts it in place. Throws CheckedError(target,
    // "cannot create file: REASON") when the temporary cannot be created or
    // given its permissions.
    static std::unique_ptr<FileOutput> Stage(const std::string& target, std::uint32_t permissions, Durability durability);
    // The file at path opened for appending. name is what messages call the
    // file. Throws CheckedError(name, "cannot open for writing: REASON").
    static std::unique_ptr<FileOutput> Append(const std::string& path, const std::string& name);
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
    // Called after each step of a copy with the bytes copied in it.
    using CopyStep = std::function<void(std::uint64_t bytes)>;
    // Appends count bytes of source from offset: copied by the system where
    // it can (copy_file_range), else through one large buffer, never byte by
    // byte; the source's read position is then undefined. Throws
    // CheckedError on the source when it ends early.
    void CopyFrom(FileInput& source, std::uint64_t offset, std::uint64_t count, const CopyStep& step = {});
    // Writes what is buffered, makes the file durable as its mode says and
    // closes it; a file replaced on Close is put in place. A failure throws.
    void Close();

    // Stage only: where the file waits for its Commit (to lock it, say,
    // before it takes the target's place).
    const std::string& StagedPath() const { return temporary_path_; }
    // Stage only: renames the completed (closed) file over its target.
    void Commit();
    // Stage only: waits until the folder of the target holds the rename of
    // Commit. Throws CheckedError naming the folder.
    void SyncFolder();

    // Append only: the file's length when it was opened.
    std::uint64_t OldSize() const { return old_size_; }
    // Append only: writes what is buffered and waits for the disk.
    void Sync();
    // Append only: the new bytes stay when the object goes.
    void Keep() {
        kept_ = true;
        growing_watch_.Forget();
    }

private:
    enum class Placement {
        kReplaceOnClose,  // a temporary file renamed over the target by Close
        kStaged,          // a temporary file renamed over the target by Commit
        kAppended,        // an old file grown, cut back unless kept
        kInPlace,         // written where it stands (a new file, or a device)
    };
    FileOutput(std::string path, platform::Handle file, Placement placement);
    static std::unique_ptr<FileOutput> Open(const std::string& path, Durability durability, int& error);
    void Flush();
    void WriteOut(const std::uint8_t* data, std::size_t count);

    std::string path_;
    platform::Handle file_;
    Placement placement_;
    static bool WaitsForDisk(Durability durability, bool replaces_a_file);
    void CutBack();

    std::string temporary_path_;  // kReplaceOnClose and kStaged
    std::string final_path_;      // where it is put: path_, or the file a link at path_ points to
    bool sync_before_rename_ = false;
    bool closed_ = false;
    bool committed_ = false;      // kStaged
    std::uint64_t old_size_ = 0;  // kAppended
    bool kept_ = false;           // kAppended
    std::vector<std::uint8_t> buffer_;
    // What an interrupt removes or cuts back (InterruptCleanup.h). Declared
    // last, so that they are forgotten before file_ is closed.
    RemovedOnInterrupt temporary_watch_;  // kReplaceOnClose and kStaged, until renamed or removed
    CutBackOnInterrupt growing_watch_;    // kAppended, until kept or cut back
};

}  // namespace tharn
