// SPDX-License-Identifier: MIT
// Rewriting a file where it stands, for a folder that allows no temporary
// file beside it but a file that may be written: the old contents are kept
// in memory and written back when the new ones cannot be written whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace tharn {

// The file operations of a rewrite in place, each giving 0 or an error
// number. One object a rewrite; tests replace it to make any step fail.
class InPlaceFile {
public:
    virtual ~InPlaceFile() = default;
    // Opens an existing file for reading and writing, without truncating it
    // and without creating it.
    virtual int Open(const std::string& path) = 0;
    virtual int ReadAll(std::string& contents) = 0;
    // Writes all of data at offset, or fails.
    virtual int WriteAt(std::uint64_t offset, const char* data, std::size_t count) = 0;
    virtual int Resize(std::uint64_t size) = 0;
    virtual int Sync() = 0;
    virtual int Close() = 0;
};

// The system's files.
std::unique_ptr<InPlaceFile> MakeSystemInPlaceFile();

// A rewrite in place of the file at path, every step checked.
class InPlaceRewrite {
public:
    InPlaceRewrite(std::string path, InPlaceFile& file) : path_(std::move(path)), file_(file) {}

    // Opens the file and keeps its contents. False, with nothing changed,
    // when it cannot be opened for writing or read.
    bool Begin();
    // After Begin: replaces the contents with text and closes the file. When
    // text cannot be written whole, the old contents are written back and
    // CheckedError(path, "REASON; the file was left as it was") is thrown;
    // when even that fails, CheckedError(path, "REASON; the old contents
    // could not be written back (REASON), so the file may be damaged").
    void Replace(const std::string& text);

private:
    std::string path_;
    InPlaceFile& file_;
    std::string old_contents_;
};

}  // namespace tharn
