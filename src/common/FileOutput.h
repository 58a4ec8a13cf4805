// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tharn {

// A file created (or truncated) for writing, written through one buffer in
// large blocks. Every failure throws CheckedError naming the file.
class FileOutput {
public:
    // Throws when the file cannot be created.
    static std::unique_ptr<FileOutput> Create(const std::string& path);
    // Null when the file cannot be created, for callers that test it by hand.
    static std::unique_ptr<FileOutput> TryCreate(const std::string& path);
    ~FileOutput();
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    const std::string& Name() const { return path_; }
    void Write(const void* data, std::size_t count);
    void Write(const std::vector<std::uint8_t>& bytes) { Write(bytes.data(), bytes.size()); }
    // Writes what is buffered and closes; a failure throws. The destructor
    // flushes and closes quietly when Close was not called.
    void Close();

private:
    FileOutput(std::string path, int descriptor);
    void Flush();

    std::string path_;
    int descriptor_;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace tharn
