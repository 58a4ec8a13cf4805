// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Input.h"

namespace tharn {

// Bytes held in memory, read like a file: for tests and fuzzers.
class MemoryInput final : public Input {
public:
    MemoryInput(std::string name, std::vector<std::uint8_t> bytes)
        : Input(std::move(name)), bytes_(std::move(bytes)) {}

protected:
    std::size_t DeviceRead(std::uint64_t offset, std::uint8_t* destination, std::size_t capacity) override;
    std::uint64_t DeviceSize() override { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace tharn
