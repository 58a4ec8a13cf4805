// SPDX-License-Identifier: MIT
#include "mod/Sha256.h"

#include <nettle/sha2.h>

namespace tharn {

// Defined here so that the header, which only declares State, does not need Nettle's.
struct Sha256::State {
    sha256_ctx context;
};

Sha256::Sha256() : state_(std::make_unique<State>()) { sha256_init(&state_->context); }

// Must stay in this file: unique_ptr can delete a State only where the type is complete.
Sha256::~Sha256() = default;

// Nettle takes the count before the data.
void Sha256::Update(const std::uint8_t* data, std::size_t count) { sha256_update(&state_->context, count, data); }

std::string Sha256::HexDigest() {
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&state_->context, SHA256_DIGEST_SIZE, digest);  // also starts over
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * SHA256_DIGEST_SIZE);
    for (std::uint8_t byte : digest) {
        // High four bits first: the byte 0xA7 gives "a7".
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0F]);
    }
    return hex;
}

std::string Sha256Hex(const std::vector<std::uint8_t>& bytes) {
    Sha256 sum;
    sum.Update(bytes.data(), bytes.size());
    return sum.HexDigest();
}

// Capitals are refused because sums are compared as text with the lower-case output of HexDigest.
bool IsSha256Hex(const std::string& text) {
    if (text.size() != 2 * SHA256_DIGEST_SIZE) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace tharn
