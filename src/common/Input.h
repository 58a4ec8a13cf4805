// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tharn {

// The one way the readers reach their bytes: a buffered cursor over a file
// (FileInput), over memory (MemoryInput) or over a part of another input
// (SliceInput, an archive entry). Reads that the format allows to come short
// return the count of bytes done; ReadExact throws CheckedError when the
// data ends early. A device failure always throws. Positions are 64-bit
// byte offsets.
class Input {
public:
    explicit Input(std::string name);
    virtual ~Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    const std::string& Name() const { return name_; }

    // Reads up to count bytes; fewer only at the end of the data.
    std::size_t ReadSome(void* destination, std::size_t count);
    // Reads exactly count bytes or throws "unexpected end of file".
    void ReadExact(void* destination, std::size_t count);
    // One byte, or -1 at the end of the data.
    int ReadByte() { return cursor_ < end_ ? *cursor_++ : ReadByteSlow(); }

    bool AtEnd();
    std::uint64_t Position() const { return buffer_offset_ + static_cast<std::uint64_t>(cursor_ - begin_); }
    // A negative position is a failed seek; a position past the end is
    // allowed, and the next read then finds the end.
    void Seek(std::int64_t position);
    std::uint64_t Size();
    std::uint64_t Remaining();
    // Everything from the position to the end, read whole; throws
    // "unexpected end of file" when the data end before their size says.
    std::vector<std::uint8_t> ReadAll();

protected:
    // Reads at most capacity bytes at the device offset; 0 means the end.
    virtual std::size_t DeviceRead(std::uint64_t offset, std::uint8_t* destination, std::size_t capacity) = 0;
    virtual std::uint64_t DeviceSize() = 0;

private:
    int ReadByteSlow();
    bool Refill();

    std::string name_;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t buffer_offset_ = 0;  // device offset of buffer_[0]
    const std::uint8_t* begin_ = nullptr;
    const std::uint8_t* cursor_ = nullptr;
    const std::uint8_t* end_ = nullptr;
};

}  // namespace tharn
