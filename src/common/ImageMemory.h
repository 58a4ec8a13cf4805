// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tharn {

// Memory for the pixels of one large picture. The first touch of every
// small page costs a fault, and a 16 MiB picture has 4096 of them, which
// costs more than reading and writing its files; so a large picture is asked
// for in transparent huge pages where the system offers them.

// Zero-filled, page-aligned memory taken straight from the system, aligned
// to the huge-page size when large. The alignment also keeps block copies
// from the file cache at full speed: they slow down when the destination
// lies a few bytes ahead of the source within a page, which is where the
// header of an ordinary heap block puts pixels that start at byte 4 of a
// file. Throws std::bad_alloc when the memory cannot be had.
class ImageMemory {
public:
    explicit ImageMemory(std::size_t bytes);
    ~ImageMemory();
    ImageMemory(ImageMemory&& other) noexcept;
    ImageMemory(const ImageMemory&) = delete;
    ImageMemory& operator=(const ImageMemory&) = delete;
    ImageMemory& operator=(ImageMemory&&) = delete;

    std::uint8_t* data() { return data_; }
    std::size_t size() const { return size_; }

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;
};

// A zero-filled vector of the given size, in huge pages where the system
// offers them (its whole huge pages only: a vector's storage is not aligned).
std::vector<std::uint8_t> MakeImageVector(std::size_t bytes);

}  // namespace tharn
