// SPDX-License-Identifier: MIT
// Safe extraction: a folder reached from the current folder one level at a
// time, each level opened relative to the one above without following a
// symbolic link, and files created in it exclusively. Whatever links stand
// in the tree, nothing is written outside it.
#pragma once

#include <cstdint>
#include <string>

#include "common/Platform.h"

namespace tharn {

enum class FolderCreation { kOpenOnly, kCreateLast };

class SafeFolder {
public:
    // The current folder.
    SafeFolder() = default;
    SafeFolder(SafeFolder&&) noexcept = default;
    SafeFolder& operator=(SafeFolder&&) noexcept = default;

    // The folder at path as the user names it (a link to a folder is
    // followed there: it is the user's choice, not the data's). With
    // kCreateLast a missing last level is created first. 0 or the error.
    static int OpenRoot(const std::string& path, FolderCreation creation, SafeFolder& opened);

    // Opens the folder at relative_path ("/"-separated; empty components
    // and "." are skipped) below this one. With kCreateLast the last level is
    // created first (one that exists already is fine); the levels above it
    // must exist. A link at any level is refused (kLinkInTheWay), and so is a
    // ".." component or a leading "/" (kOutsideTheFolder), and a component
    // the system would not keep as it is (kNameNotAllowed, see
    // CreateNewFile). 0 or the error.
    int OpenBelow(const std::string& relative_path, FolderCreation creation, SafeFolder& opened) const;

    // Creates the file at relative_path below this folder for writing; its
    // folders must exist. Something already there is replaced, as tar does,
    // when it is a file, a FIFO or the like (platform::ReplaceWithNewIn: on
    // Windows a failure leaves the old file as it was); a link there is refused
    // (kLinkInTheWay), a folder is an error (EISDIR), and so is one of this
    // run's inputs (kInputOfThisRun), and a file this run wrote under another
    // name (kWrittenInThisRun: on Windows "a.txt" after "A.TXT"). Every
    // component must be a name the system keeps as it is
    // (platform::CheckOutputName, else kNameNotAllowed). run_name is the name
    // the run knows the file by (relative_path when empty). 0 or the error.
    int CreateNewFile(const std::string& relative_path, platform::Handle& file, const std::string& run_name = {}) const;

    // What CreateReplacement found at the name, and the temporary it made.
    struct Replacement {
        std::string temporary_name;   // in this folder
        bool replaces_file = false;   // a regular file stands at the name
        std::uint32_t permissions = 0;  // of that file
    };

    // Creates a fresh temporary file in this folder for the file name, which
    // it is to replace once complete (renamed over it: a link there would be
    // replaced, never followed). Refused as CreateNewFile refuses the name:
    // a link there (kLinkInTheWay), a folder (EISDIR), one of this run's
    // inputs, a file this run wrote under another name than run_name. 0 or
    // the error.
    int CreateReplacement(const std::string& name, const std::string& run_name, platform::Handle& file,
                          Replacement& replacement) const;

    // Removes the file (or link, never what it points to) at relative_path
    // below this folder, its folders walked as CreateNewFile walks them; a
    // folder there is not removed (EISDIR). 0 or the error (ENOENT when
    // nothing is there).
    int RemoveFile(const std::string& relative_path) const;

private:
    // The levels before the last, opened one by one; name gets the last one.
    int OpenParentOf(const std::string& relative_path, SafeFolder& parent, std::string& name) const;
    static int NoteCreated(const platform::Handle& file, const std::string& written_as);
    platform::Folder Native() const { return handle_.IsOpen() ? &handle_ : nullptr; }

    platform::Handle handle_;  // closed: the current folder
};

}  // namespace tharn
