// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "common/Input.h"

namespace tharn {

// A read-only file. Open is the one step that callers test by hand; every
// later operation throws CheckedError on failure.
class FileInput final : public Input {
public:
    // Null when the file cannot be opened for reading (missing, a directory,
    // no access).
    static std::unique_ptr<FileInput> Open(const std::string& path);
    ~FileInput() override;

    // Closes the file; a failed close throws. The destructor closes quietly.
    void Close();

protected:
    std::size_t DeviceRead(std::uint64_t offset, std::uint8_t* destination, std::size_t capacity) override;
    std::uint64_t DeviceSize() override;

private:
    FileInput(std::string path, int descriptor);
    int descriptor_;
};

}  // namespace tharn
