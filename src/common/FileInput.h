// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "common/Input.h"
#include "common/Platform.h"
#include "common/Result.h"

namespace tharn {

// A read-only regular file. Open is the one step that callers test by hand;
// every later operation throws CheckedError on failure. While it is open the
// file counts as an input of this run (RunInputs.h), so no output replaces it.
class FileInput final : public Input {
public:
    // Null when the file cannot be opened for reading: missing, no access,
    // or not a regular file (a folder, a FIFO, a device: refused at once
    // rather than waited on).
    static std::unique_ptr<FileInput> Open(const std::string& path);
    // The same, refused with the system's reason.
    static Result<std::unique_ptr<FileInput>> OpenWithReason(const std::string& path);
    ~FileInput() override;

    // Closes the file; a failed close throws. The destructor closes quietly.
    void Close();

    // The open file, for copies that the system makes itself.
    const platform::Handle& SystemHandle() const { return file_; }

protected:
    std::size_t DeviceRead(std::uint64_t offset, std::uint8_t* destination, std::size_t capacity) override;
    std::uint64_t DeviceSize() override;

private:
    FileInput(std::string path, platform::Handle file, const platform::FileIdentity& identity);
    void Release();

    platform::Handle file_;
    platform::FileIdentity identity_;
    bool registered_ = true;
};

}  // namespace tharn
