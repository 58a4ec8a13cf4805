// SPDX-License-Identifier: MIT
#include "common/ImageMemory.h"

#include <new>

#include "common/Platform.h"

namespace tharn {

namespace {

constexpr std::size_t kHugePageBytes = 2 * 1024 * 1024;

bool WorthHugePages(std::size_t bytes) { return bytes >= 2 * kHugePageBytes; }

std::size_t RoundUp(std::size_t value, std::size_t step) { return (value + step - 1) / step * step; }

// Advises huge pages for the whole huge pages inside the block. Only advice:
// where it is refused or unknown, the memory stays as it was. It must come
// before the first touch.
void AdviseHugePages(void* data, std::size_t bytes) {
    auto first = reinterpret_cast<std::uintptr_t>(data);
    std::uintptr_t begin = RoundUp(first, kHugePageBytes);
    std::uintptr_t end = (first + bytes) / kHugePageBytes * kHugePageBytes;
    if (end > begin) platform::AdviseHugePages(reinterpret_cast<void*>(begin), end - begin);
}

}  // namespace

ImageMemory::ImageMemory(std::size_t bytes) : size_(bytes) {
    const std::size_t page = platform::PageSize();
    const bool huge = WorthHugePages(bytes);
    const std::size_t alignment = huge ? kHugePageBytes : page;
    const std::size_t length = RoundUp(bytes > 0 ? bytes : 1, alignment);
    if (length < bytes) throw std::bad_alloc();
    // Mapped with room to move the start to the alignment; the spare ends
    // go back at once. Fresh anonymous memory reads as zeros.
    const std::size_t spare = huge ? kHugePageBytes : 0;
    void* mapping = platform::MapMemory(length + spare);
    if (mapping == nullptr) throw std::bad_alloc();
    auto start = reinterpret_cast<std::uintptr_t>(mapping);
    std::uintptr_t aligned = RoundUp(start, alignment);
    if (aligned > start) platform::UnmapMemory(mapping, aligned - start);
    if (start + spare > aligned) platform::UnmapMemory(reinterpret_cast<void*>(aligned + length), start + spare - aligned);
    data_ = reinterpret_cast<std::uint8_t*>(aligned);
    mapped_ = length;
    if (huge) AdviseHugePages(data_, length);
}

ImageMemory::~ImageMemory() {
    if (data_ != nullptr) platform::UnmapMemory(data_, mapped_);
}

ImageMemory::ImageMemory(ImageMemory&& other) noexcept
    : data_(other.data_), size_(other.size_), mapped_(other.mapped_) {
    other.data_ = nullptr;
    other.size_ = other.mapped_ = 0;
}

std::vector<std::uint8_t> MakeImageVector(std::size_t bytes) {
    std::vector<std::uint8_t> buffer;
    buffer.reserve(bytes);
    if (WorthHugePages(bytes)) AdviseHugePages(buffer.data(), bytes);
    buffer.resize(bytes, 0);
    return buffer;
}

}  // namespace tharn
