// SPDX-License-Identifier: MIT
// A file held open by another program while a test runs one of ours: the
// test program hold_file (tests/support/programs/HoldFile.cpp) opens it
// sharing reading, writing and deletion, as editors and viewers do on
// Windows, and keeps it open until Release or until the object goes.
// Windows only; on POSIX nothing keeps a name from being replaced.
#pragma once

#include <filesystem>

namespace tharn::test {

class HeldFile {
public:
    // Starts hold_file on path and waits until it holds the file.
    explicit HeldFile(const std::filesystem::path& path);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // Whether hold_file opened the file and holds it still.
    bool IsHeld() const { return held_; }
    // Lets hold_file close the file and waits until it has ended.
    void Release();

private:
    void* process_ = nullptr;  // the process's handle
    void* input_ = nullptr;    // the write end of its standard input
    bool held_ = false;
};

}  // namespace tharn::test
