// SPDX-License-Identifier: MIT
#include "mod/EntryDelta.h"

#include <algorithm>
#include <memory>

#include <zstd.h>

#include "common/CheckedError.h"
#include "common/CountedNoun.h"

namespace tharn {

namespace {

// High enough to find every run the reference shares with the new data,
// low enough that a mod of 200 entries is made in seconds.
constexpr int kLevel = 12;

// Deleter for the unique_ptr in Compress, so the context is freed on every way out, including when
// Check throws.
struct FreeCompressor {
    void operator()(ZSTD_CCtx* context) const { ZSTD_freeCCtx(context); }
};
struct FreeDecompressor {
    void operator()(ZSTD_DCtx* context) const { ZSTD_freeDCtx(context); }
};

// The window a member of these sizes needs: the reference and the new data
// side by side (zstd's own rule for "patch from").
int WindowLogFor(std::uint64_t old_size, std::uint64_t new_size) {
    // The exponent is the smallest one whose power of two covers both sizes, held within zstd's
    // bounds. For 3,000,000 old and 1,000,000 new bytes the span is 4,000,000: 2^21 is 2,097,152
    // and too small, 2^22 is 4,194,304, so the result is 22. Compress and DecodeEntry must both
    // use this rule, or the decoder would reject windows that the encoder chose.
    const std::uint64_t span = old_size + new_size;
    const ZSTD_bounds bounds = ZSTD_cParam_getBounds(ZSTD_c_windowLog);
    int log = bounds.lowerBound;
    while (log < bounds.upperBound && (std::uint64_t{1} << log) < span) ++log;
    return log;
}

// For failures of the library or its setup, which throw. Errors caused by a member's own data are
// turned into a Refusal in DecodeEntry and do not come through here.
void Check(std::size_t code) {
    if (ZSTD_isError(code)) throw CheckedError("zstd", ZSTD_getErrorName(code));
}

std::vector<std::uint8_t> Compress(const std::vector<std::uint8_t>* reference, const std::vector<std::uint8_t>& data) {
    std::unique_ptr<ZSTD_CCtx, FreeCompressor> context(ZSTD_createCCtx());
    if (!context) throw CheckedError("zstd", "out of memory");
    Check(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, kLevel));
    // The frame carries a checksum of the uncompressed data, which the decoder verifies. A delta
    // decoded against the wrong old bytes can otherwise yield plausible data of the right length.
    Check(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1));
    if (reference != nullptr) {
        // With a smaller window, matches near the start of the reference would be out of reach
        // when the end of the data is compressed.
        Check(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_windowLog, WindowLogFor(reference->size(), data.size())));
        // zstd keeps a pointer to the prefix and uses it for the next frame only, so the reference
        // must stay alive and unchanged until ZSTD_compress2 returns.
        Check(ZSTD_CCtx_refPrefix(context.get(), reference->data(), reference->size()));
    }
    // The bound is zstd's worst case for one frame, so lack of room cannot make the call fail; the
    // surplus is trimmed once the real size is known.
    std::vector<std::uint8_t> out(ZSTD_compressBound(data.size()));
    const std::size_t written = ZSTD_compress2(context.get(), out.data(), out.size(), data.data(), data.size());
    Check(written);
    out.resize(written);
    return out;
}

}  // namespace

EncodedEntry EncodeEntry(const std::vector<std::uint8_t>& old_bytes, const std::vector<std::uint8_t>& new_bytes) {
    std::vector<std::uint8_t> alone = Compress(nullptr, new_bytes);
    if (old_bytes.empty()) return {std::move(alone), false};
    std::vector<std::uint8_t> against = Compress(&old_bytes, new_bytes);
    // Strictly smaller: at equal sizes the member stands alone, since it then needs no old bytes
    // to be decoded.
    if (against.size() < alone.size()) return {std::move(against), true};
    return {std::move(alone), false};
}

Result<std::vector<std::uint8_t>> DecodeEntry(const std::vector<std::uint8_t>& member, bool delta,
                                              const std::vector<std::uint8_t>& old_bytes, std::uint64_t new_size) {
    std::unique_ptr<ZSTD_DCtx, FreeDecompressor> context(ZSTD_createDCtx());
    if (!context) throw CheckedError("zstd", "out of memory");
    const std::uint64_t reference_size = delta ? old_bytes.size() : 0;
    // A frame that asks for a larger window fails in ZSTD_decompressStream and is refused there,
    // before a large window is allocated for it.
    Check(ZSTD_DCtx_setParameter(context.get(), ZSTD_d_windowLogMax, WindowLogFor(reference_size, new_size)));
    if (delta) Check(ZSTD_DCtx_refPrefix(context.get(), old_bytes.data(), old_bytes.size()));

    const unsigned long long declared = ZSTD_getFrameContentSize(member.data(), member.size());
    if (declared == ZSTD_CONTENTSIZE_ERROR) return Refusal{"the data are not zstd data"};
    // A frame may leave its size out; such a member goes on, and the loop and the last check
    // measure it instead.
    if (declared != ZSTD_CONTENTSIZE_UNKNOWN && declared != new_size)
        return Refusal{"the data hold " + Counted(declared, "byte", "bytes") + ", not the " +
                       Counted(new_size, "byte", "bytes") + " declared"};

    // Grows with what actually comes out, never past new_size, so a member
    // that lies about its size costs no more than its real output.
    std::vector<std::uint8_t> out;
    // Output room is added a step of 1,048,576 bytes at a time. A new_size of 2,500,000 gives
    // rooms of 1,048,576, 1,048,576 and 402,848.
    constexpr std::size_t kStep = 1 << 20;
    ZSTD_inBuffer in{member.data(), member.size(), 0};
    bool frame_done = false;
    while (true) {
        // Also the first stop when new_size is 0. The data can fill the room before the frame's
        // checksum is read, so one more call is needed to finish the frame; its single spare byte
        // shows whether more data would come.
        if (out.size() == new_size) {
            // Room is full: the frame must end here, with nothing more to give.
            std::uint8_t probe = 0;
            ZSTD_outBuffer spare{&probe, 1, 0};
            const std::size_t left = ZSTD_decompressStream(context.get(), &spare, &in);
            if (ZSTD_isError(left)) return Refusal{std::string("the data do not decode: ") + ZSTD_getErrorName(left)};
            if (spare.pos != 0) return Refusal{"the data inflate past their declared size of " + Counted(new_size, "byte", "bytes")};
            frame_done = left == 0;
            break;
        }
        const std::size_t before = out.size();
        const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(kStep, new_size - before));
        out.resize(before + room);
        ZSTD_outBuffer target{out.data() + before, room, 0};
        const std::size_t left = ZSTD_decompressStream(context.get(), &target, &in);
        // Cuts the room back to what was written, so out.size() is the true count for the next
        // turn and for the checks below.
        out.resize(before + target.pos);
        if (ZSTD_isError(left)) return Refusal{std::string("the data do not decode: ") + ZSTD_getErrorName(left)};
        if (left == 0) {
            frame_done = true;
            break;
        }
        if (target.pos == 0 && in.pos == in.size) break;  // the input ran out within the frame
    }
    if (!frame_done) return Refusal{"the data end within their zstd frame"};
    // One member is one frame: a second frame or stray bytes behind the first are refused.
    if (in.pos != in.size) return Refusal{"the data go on after their zstd frame"};
    if (out.size() != new_size)
        return Refusal{"the data hold " + Counted(out.size(), "byte", "bytes") + ", not the " +
                       Counted(new_size, "byte", "bytes") + " declared"};
    return out;
}

}  // namespace tharn
