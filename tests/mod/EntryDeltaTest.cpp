// SPDX-License-Identifier: MIT
#include "mod/EntryDelta.h"

#include <gtest/gtest.h>
#include <zstd.h>

namespace tharn {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes that do not compress on their own, as a picture's tiles barely do.
Bytes Noise(std::size_t size, std::uint32_t seed) {
    Bytes bytes(size);
    for (std::uint8_t& byte : bytes) {
        // The 32-bit product wraps, so a seed fixes the whole sequence, and two calls with the
        // same size and seed give equal bytes. The top byte is taken because the low bits of such
        // a generator repeat quickly: with an odd factor and an odd addend the lowest bit just
        // alternates.
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    return bytes;
}

// Makes a frame with zstd directly instead of through EncodeEntry, so that a test can pair it with
// a false declared size or leave the size out of its header.
Bytes Compressed(const Bytes& data, bool with_size = true) {
    Bytes out(ZSTD_compressBound(data.size()));
    ZSTD_CCtx* context = ZSTD_createCCtx();
    // With the flag at 0 the header doesn't tell the content size, and a decoder learns it only by
    // inflating.
    ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, with_size ? 1 : 0);
    // The buffer starts at zstd's worst-case bound and is cut here to the count of bytes written.
    out.resize(ZSTD_compress2(context, out.data(), out.size(), data.data(), data.size()));
    ZSTD_freeCCtx(context);
    return out;
}

TEST(EntryDeltaTest, AFewChangedBytesOfALargeEntryCostAFewBytes) {
    const Bytes old_bytes = Noise(300000, 1);
    Bytes new_bytes = old_bytes;
    // XOR with a nonzero value changes each of these 100 bytes for certain.
    for (std::size_t i = 150000; i < 150100; ++i) new_bytes[i] ^= 0x5A;
    const EncodedEntry encoded = EncodeEntry(old_bytes, new_bytes);
    EXPECT_TRUE(encoded.delta);
    // Noise compressed alone would stay near 300000 bytes, so this bound holds only if the
    // unchanged parts are taken from the old bytes.
    EXPECT_LT(encoded.bytes.size(), 400u);
    const Result<Bytes> decoded = DecodeEntry(encoded.bytes, true, old_bytes, new_bytes.size());
    ASSERT_TRUE(decoded.Ok()) << decoded.Reason();
    EXPECT_EQ(decoded.Value(), new_bytes);
}

TEST(EntryDeltaTest, NewBytesWithNothingOfTheOldAreCompressedAlone) {
    const Bytes old_bytes = Noise(5000, 1);
    const Bytes new_bytes(20000, 'x');
    const EncodedEntry encoded = EncodeEntry(old_bytes, new_bytes);
    EXPECT_FALSE(encoded.delta);
    // Decoded without the old bytes: a delta:false member needs none.
    const Result<Bytes> decoded = DecodeEntry(encoded.bytes, false, {}, new_bytes.size());
    ASSERT_TRUE(decoded.Ok()) << decoded.Reason();
    EXPECT_EQ(decoded.Value(), new_bytes);
}

TEST(EntryDeltaTest, ADeltaNeedsTheBytesItWasMadeAgainst) {
    const Bytes old_bytes = Noise(10000, 1);
    Bytes new_bytes = old_bytes;
    new_bytes[10] ^= 1;
    const EncodedEntry encoded = EncodeEntry(old_bytes, new_bytes);
    ASSERT_TRUE(encoded.delta);
    // Same length but another seed, so only the content of the reference is wrong.
    const Result<Bytes> decoded = DecodeEntry(encoded.bytes, true, Noise(10000, 2), new_bytes.size());
    // The frame's checksum finds the other reference.
    EXPECT_FALSE(decoded.Ok() && decoded.Value() == new_bytes);
}

// A member is never decoded past the size its entry declares, whether its
// frame tells its size or not.
TEST(EntryDeltaTest, RefusesMembersThatDoNotHoldTheirDeclaredSize) {
    const Bytes zeros(1 << 20, 0);
    const struct {
        Bytes member;
        std::uint64_t declared;
        std::string reason;
    } cases[] = {
        {Compressed(zeros), 1000, "the data hold 1048576 bytes, not the 1000 bytes declared"},
        {Compressed(Bytes(1, 0)), 1000, "the data hold 1 byte, not the 1000 bytes declared"},
        {Compressed(zeros), 1, "the data hold 1048576 bytes, not the 1 byte declared"},
        // Its window alone is larger than the entry could need.
        {Compressed(zeros, false), 1000, "requires too much memory"},
        {Compressed(zeros, false), (1 << 20) - 1, "inflate past their declared size of 1048575 bytes"},
        {Compressed(zeros, false), 2 << 20, "the data hold 1048576 bytes, not the 2097152 bytes declared"},
        {Bytes{1, 2, 3, 4, 5, 6, 7, 8}, 10, "not zstd data"},
        {[&] {
             // The header survives the cut and still agrees with the declared 1 << 20, so only the
             // missing end can cause the refusal.
             Bytes cut = Compressed(zeros);
             cut.resize(cut.size() - 3);
             return cut;
         }(),
         1 << 20, "end within their zstd frame"},
        {[&] {
             Bytes twice = Compressed(zeros);
             twice.push_back(0);
             return twice;
         }(),
         1 << 20, "go on after their zstd frame"},
        {{}, 0, "not zstd data"},
    };
    for (const auto& one : cases) {
        const Result<Bytes> decoded = DecodeEntry(one.member, false, {}, one.declared);
        // EXPECT lets the remaining cases run after one fails.
        EXPECT_FALSE(decoded.Ok()) << one.reason;
        EXPECT_NE(decoded.Reason().find(one.reason), std::string::npos) << decoded.Reason();
    }
}

TEST(EntryDeltaTest, AnEmptyEntryRoundTrips) {
    const EncodedEntry encoded = EncodeEntry(Noise(100, 3), {});
    // The flag is passed on as encoded, since the test accepts either form for an empty entry.
    const Result<Bytes> decoded = DecodeEntry(encoded.bytes, encoded.delta, Noise(100, 3), 0);
    ASSERT_TRUE(decoded.Ok()) << decoded.Reason();
    EXPECT_TRUE(decoded.Value().empty());
}

}  // namespace
}  // namespace tharn
