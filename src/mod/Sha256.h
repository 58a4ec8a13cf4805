// SPDX-License-Identifier: MIT
// SHA-256 sums in lower-case hex, as mod.json holds them (Nettle's).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tharn {

class Input;

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Update(const std::uint8_t* data, std::size_t count);
    // The sum of everything given so far, 64 hex digits; the sum starts over.
    std::string HexDigest();

private:
    struct State;
    std::unique_ptr<State> state_;
};

std::string Sha256Hex(const std::vector<std::uint8_t>& bytes);

// True for 64 lower-case hex digits.
bool IsSha256Hex(const std::string& text);

}  // namespace tharn
