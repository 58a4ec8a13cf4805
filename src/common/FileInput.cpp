// SPDX-License-Identifier: MIT
#include "common/FileInput.h"

#include "common/CheckedError.h"
#include "common/RunInputs.h"

namespace tharn {

namespace {
// Opens a regular file, serves its bytes and size to the Input base, and keeps its identity
// registered as an input of the run. The constructor registers that identity; Close or the
// destructor releases it, whichever comes first. Reads and size queries need an open handle and
// turn system errors into CheckedError.
constexpr const char* kFileIsClosed = "file is closed";
}

std::unique_ptr<FileInput> FileInput::Open(const std::string& path) {
    Result<std::unique_ptr<FileInput>> opened = OpenWithReason(path);
    return opened ? std::move(opened).Value() : nullptr;
}

Result<std::unique_ptr<FileInput>> FileInput::OpenWithReason(const std::string& path) {
    platform::Handle file;
    platform::FileStatus status;
    if (int error = platform::OpenForReading(path, file, status)) return Refusal{SystemReason(error)};
    // Plain new, since std::make_unique cannot reach the private constructor.
    return std::unique_ptr<FileInput>(new FileInput(path, std::move(file), status.identity));
}

FileInput::FileInput(std::string path, platform::Handle file, const platform::FileIdentity& identity)
    : Input(std::move(path)), file_(std::move(file)), identity_(identity) {
    RegisterInput(identity_);
}

FileInput::~FileInput() { Release(); }

// Close and the destructor both come here; the flag keeps the identity from being released twice.
void FileInput::Release() {
    if (!registered_) return;
    registered_ = false;
    ReleaseInput(identity_);
}

void FileInput::Close() {
    if (!file_.IsOpen()) return;
    int error = file_.Close();
    // Comes before the throw, so a failed close still ends the registration at once.
    Release();
    if (error != 0) throw CheckedError(Name(), SystemReason(error));
}

std::size_t FileInput::DeviceRead(std::uint64_t offset, std::uint8_t* destination, std::size_t capacity) {
    if (!file_.IsOpen()) throw CheckedError(Name(), kFileIsClosed);
    std::size_t done = 0;
    if (int error = platform::ReadAt(file_, offset, destination, capacity, done))
        throw CheckedError(Name(), SystemReason(error));
    return done;
}

std::uint64_t FileInput::DeviceSize() {
    platform::FileStatus status;
    if (!file_.IsOpen()) throw CheckedError(Name(), kFileIsClosed);
    // Asks the open handle, not the path, so another file renamed onto that name cannot change the
    // answer.
    if (int error = platform::StatusOfOpen(file_, status)) throw CheckedError(Name(), SystemReason(error));
    return status.size;
}

}  // namespace tharn
