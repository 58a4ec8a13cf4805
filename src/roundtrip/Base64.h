// SPDX-License-Identifier: MIT
// Base64 (RFC 4648, with padding) for the bytes a manifest keeps as text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tharn {

std::string EncodeBase64(const std::uint8_t* data, std::size_t count);
inline std::string EncodeBase64(const std::vector<std::uint8_t>& bytes) {
    return EncodeBase64(bytes.data(), bytes.size());
}

// Nothing when the text is not padded base64 (a wrong length, a character
// outside the alphabet, padding inside the text, bits left over).
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

// Lower-case hexadecimal, two digits a byte, and its inverse (either case).
std::string EncodeHex(const std::uint8_t* data, std::size_t count);
std::optional<std::vector<std::uint8_t>> DecodeHex(std::string_view text);

}  // namespace tharn
