// SPDX-License-Identifier: MIT
#include "common/SliceInput.h"

#include <algorithm>
#include <limits>

namespace tharn {

namespace {
// Input::Seek takes signed positions; a slice never asks for more.
constexpr std::uint64_t kLastSeekable = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
}  // namespace

SliceInput::SliceInput(Input& base, std::uint64_t offset, std::uint64_t size)
    : SliceInput(base, offset, size, base.Name()) {}

SliceInput::SliceInput(Input& base, std::uint64_t offset, std::uint64_t size, std::string name)
    : Input(std::move(name)), base_(base), offset_(offset), size_(size) {}

std::size_t SliceInput::DeviceRead(std::uint64_t offset, std::uint8_t* destination, std::size_t capacity) {
    // At or past the slice's end no bytes are read, and the test must come first because size_ -
    // offset on the next line would otherwise wrap.
    if (offset >= size_ || offset_ > kLastSeekable - offset) return 0;
    // With size_ 100, offset 90 and capacity 64, wanted is 10. The minimum is never above
    // capacity, so narrowing it to size_t loses nothing.
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, size_ - offset));
    base_.Seek(static_cast<std::int64_t>(offset_ + offset));
    return base_.ReadSome(destination, wanted);
}

std::uint64_t SliceInput::DeviceSize() {
    const std::uint64_t base_size = base_.Size();
    // Tested before the subtraction, which would wrap. With offset_ 80, size_ 50 and a base of 100
    // bytes, the result is 20.
    if (offset_ >= base_size) return 0;
    return std::min(size_, base_size - offset_);
}

}  // namespace tharn
