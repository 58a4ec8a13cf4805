// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

namespace tharn {

// Little-endian fields read byte by byte, at any offset (no aligned loads).
inline std::uint16_t GetU16(const std::uint8_t* bytes) {
    // Converts integers to and from little-endian bytes by shifts alone, so the result does not
    // depend on the host's byte order. The signed forms pass through the unsigned ones. The
    // readers take a bare pointer and check no length: the caller must have 2 or 4 bytes there.
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}
inline std::uint32_t GetU32(const std::uint8_t* bytes) {
    // Each byte is widened before its shift: as a promoted int, a top byte of 0x80 or more would
    // reach the sign bit.
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}
inline std::int32_t GetI32(const std::uint8_t* bytes) { return static_cast<std::int32_t>(GetU32(bytes)); }

// Little-endian fields appended to a byte vector.
inline void PutU8(std::vector<std::uint8_t>& out, std::uint8_t value) { out.push_back(value); }
inline void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Lowest byte first: 0x12345678 is appended as 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}
inline void PutI32(std::vector<std::uint8_t>& out, std::int32_t value) { PutU32(out, static_cast<std::uint32_t>(value)); }

}  // namespace tharn
