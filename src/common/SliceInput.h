// SPDX-License-Identifier: MIT
// SliceInput: a part of another input (an archive entry) read as an input of
// its own.
#pragma once

#include <cstdint>
#include <string>

#include "common/Input.h"

namespace tharn {

// The size bytes of base that begin at offset, read like a file of their own:
// positions count from the start of the slice, and a read past its end is a
// short read, as at the end of a file. Where the slice reaches beyond the
// end of base, it ends there too: Size() is what is really there. Reads move
// base's read position (each one seeks base first), so whoever reads base
// directly as well seeks it first. base must outlive the slice; device
// failures of base throw as they would for base itself.
class SliceInput final : public Input {
public:
    // The slice is named like base unless a name is given (for messages,
    // such as "GLOBAL.HAG:walker.ss").
    SliceInput(Input& base, std::uint64_t offset, std::uint64_t size);
    SliceInput(Input& base, std::uint64_t offset, std::uint64_t size, std::string name);

protected:
    std::size_t DeviceRead(std::uint64_t offset, std::uint8_t* destination, std::size_t capacity) override;
    std::uint64_t DeviceSize() override;

private:
    Input& base_;
    std::uint64_t offset_;
    std::uint64_t size_;
};

}  // namespace tharn
