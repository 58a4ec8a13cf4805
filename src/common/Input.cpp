// SPDX-License-Identifier: MIT
#include "common/Input.h"

#include <algorithm>
#include <cstring>

#include "common/CheckedError.h"

namespace tharn {

namespace {
// Serves reads from a 64 KiB buffer that is filled through DeviceRead, which a derived class
// supplies. begin_, cursor_ and end_ bound the buffered bytes and buffer_offset_ is the device
// offset of begin_, so Position() needs no device call. Code that refills or drops the buffer has
// to set all four together.
constexpr std::size_t kBufferSize = 64 * 1024;
}

Input::Input(std::string name) : name_(std::move(name)), buffer_(kBufferSize) {
    begin_ = cursor_ = end_ = buffer_.data();
}

bool Input::Refill() {
    // Position() is worked out from the old offset and pointers, so it is taken before they are
    // reset.
    buffer_offset_ = Position();
    std::size_t got = DeviceRead(buffer_offset_, buffer_.data(), buffer_.size());
    begin_ = cursor_ = buffer_.data();
    end_ = begin_ + got;
    return got > 0;
}

int Input::ReadByteSlow() {
    if (!Refill()) return -1;
    return *cursor_++;
}

std::size_t Input::ReadSome(void* destination, std::size_t count) {
    auto* out = static_cast<std::uint8_t*>(destination);
    std::size_t done = 0;
    while (done < count) {
        std::size_t buffered = static_cast<std::size_t>(end_ - cursor_);
        if (buffered == 0) {
            std::size_t wanted = count - done;
            // With 10000 bytes buffered, a read of 70000 copies those first; the 60000 left are
            // below 65536 and go through the buffer.
            if (wanted >= buffer_.size()) {
                // Large reads go straight to the caller's memory.
                std::uint64_t offset = Position();
                std::size_t got = DeviceRead(offset, out + done, wanted);
                if (got == 0) break;
                done += got;
                // The buffer is left empty at the new offset, so Position() counts the bytes that
                // bypassed it.
                buffer_offset_ = offset + got;
                begin_ = cursor_ = end_ = buffer_.data();
                continue;
            }
            if (!Refill()) break;
            buffered = static_cast<std::size_t>(end_ - cursor_);
        }
        std::size_t take = std::min(buffered, count - done);
        std::memcpy(out + done, cursor_, take);
        cursor_ += take;
        done += take;
    }
    return done;
}

void Input::ReadExact(void* destination, std::size_t count) {
    if (ReadSome(destination, count) != count) throw CheckedError(name_, kUnexpectedEndOfFile);
}

bool Input::AtEnd() {
    if (cursor_ < end_) return false;
    return !Refill();
}

void Input::Seek(std::int64_t position) {
    if (position < 0) throw CheckedError(name_, "seek to a negative position");
    auto target = static_cast<std::uint64_t>(position);
    std::uint64_t buffered = static_cast<std::uint64_t>(end_ - begin_);
    // The end counts as inside: with 100 bytes buffered from offset 0, a seek to 100 puts cursor_
    // at end_ and the next read refills from there.
    if (target >= buffer_offset_ && target <= buffer_offset_ + buffered) {
        cursor_ = begin_ + (target - buffer_offset_);
        return;
    }
    buffer_offset_ = target;
    begin_ = cursor_ = end_ = buffer_.data();
}

std::uint64_t Input::Size() { return DeviceSize(); }

std::vector<std::uint8_t> Input::ReadAll() {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(Remaining()));
    ReadExact(bytes.data(), bytes.size());
    return bytes;
}

std::uint64_t Input::Remaining() {
    std::uint64_t size = Size();
    std::uint64_t position = Position();
    // A seek may have gone past the end; the unsigned difference would wrap, so this gives 0 and
    // ReadAll returns an empty vector.
    return position < size ? size - position : 0;
}

}  // namespace tharn
