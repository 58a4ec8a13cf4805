// SPDX-License-Identifier: MIT
#include "png/PNGDecoder.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/CheckedError.h"
#include "png/PNGChunkWalk.h"
#include "png/SpngContext.h"

namespace tharn {

namespace {

// The decoder's own reasons; libspng's texts name the rest.
constexpr const char* kNotPNGReason = "not a PNG file";
constexpr const char* kTooShortReason = "the file is too short for its image";
constexpr const char* kIndexOutsideReason = "a pixel's index lies outside the palette";
constexpr const char* kNoPaletteReason = "a palette image without a palette";
constexpr const char* kMetadataOverLimitReason = "its metadata chunks are over the decoder's limit";
constexpr const char* kSizeMismatchReason = "the decoder cannot tell the size of its pixels";
constexpr const char* kSecondPaletteReason = "the file holds more than one palette (PLTE chunk)";

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// The first stage: whether the first bytes (up to 8) can begin a PNG. A
// file cut inside the signature is a damaged PNG, any other one is not a
// PNG at all.
bool BeginsLikePNG(std::span<const std::uint8_t> first) {
    return !first.empty() && std::memcmp(first.data(), kSignature, std::min(first.size(), sizeof kSignature)) == 0;
}

DecodedPNG Damaged(const char* reason) {
    DecodedPNG result;
    result.status = PNGDecodeStatus::kDamaged;
    result.reason = reason;
    return result;
}

// The header alone is read without the size limits, so that a caller can
// name the size of any PNG the standard allows.
PNGDecodeLimits HeaderOnlyLimits() {
    PNGDecodeLimits limits;
    limits.max_width = 0x7FFFFFFFu;
    limits.max_height = 0x7FFFFFFFu;
    return limits;
}

DecodedPNG NotPNG() {
    DecodedPNG result;
    result.status = PNGDecodeStatus::kNotPNG;
    result.reason = kNotPNGReason;
    return result;
}

std::string WidthOverLimit(std::uint32_t limit) {
    return "the width is over the limit of " + std::to_string(limit) + " pixels";
}
std::string HeightOverLimit(std::uint32_t limit) {
    return "the height is over the limit of " + std::to_string(limit) + " pixels";
}
std::string DecodedOverLimit(std::uint64_t bytes, std::size_t limit) {
    return "the pixels need " + std::to_string(bytes) + " bytes, over the limit of " + std::to_string(limit);
}

int ChannelsOf(PNGColorType color_type) {
    switch (color_type) {
        case PNGColorType::kGrey: return 1;
        case PNGColorType::kTrueColor: return 3;
        case PNGColorType::kIndexed: return 1;
        case PNGColorType::kGreyAlpha: return 2;
        case PNGColorType::kTrueColorAlpha: return 4;
    }
    return 4;
}

// The bytes of the filtered scanlines of a non-interlaced image of the
// header's size, filter bytes included: what the image data of a file of
// that size inflates to (an interlaced one to about as much).
std::uint64_t ScanlineBytes(const PNGHeader& header) {
    const std::uint64_t bits = std::uint64_t{header.width} * static_cast<std::uint64_t>(ChannelsOf(header.color_type)) *
                               static_cast<std::uint64_t>(header.bit_depth);
    return std::uint64_t{header.height} * ((bits + 7) / 8 + 1);
}

// The bytes of one row of a palette image as stored: 1, 2, 4 or 8 bits a
// pixel, the row starting on a byte.
std::size_t PackedRowBytes(const PNGHeader& header) {
    return (std::size_t{header.width} * static_cast<std::size_t>(header.bit_depth) + 7) / 8;
}

// Reads the PNG through the project's input: libspng asks for exact
// lengths, and a short read is the end of the file.
struct InputSource {
    Input& input;
    CallbackFailure failure;

    static int Read(spng_ctx*, void* user, void* destination, std::size_t length) {
        auto* source = static_cast<InputSource*>(user);
        try {
            return source->input.ReadSome(destination, length) == length ? 0 : SPNG_IO_EOF;
        } catch (...) {
            source->failure.Keep();
            return SPNG_IO_ERROR;
        }
    }
};

// One decode through a context whose source is set.
class Decoding {
public:
    Decoding(spng_ctx* context, const PNGDecodeLimits& limits, std::uint64_t file_bytes, const CallbackFailure* failure)
        : context_(context), limits_(limits), file_bytes_(file_bytes), failure_(failure) {}

    // IHDR only: kDecoded with the header, and no pixels.
    DecodedPNG RunHeader() {
        if (ReadHeader()) {
            result_.status = PNGDecodeStatus::kDecoded;
            result_.reason.clear();
        }
        return std::move(result_);
    }

    DecodedPNG Run() {
        if (ReadHeader() && CheckSizes() && (result_.Indexed() ? DecodeIndexed() : DecodeColour())) {
            result_.status = PNGDecodeStatus::kDecoded;
            result_.reason.clear();
        }
        return std::move(result_);
    }

private:
    bool Refuse(PNGDecodeStatus status, std::string reason) {
        result_.status = status;
        result_.reason = std::move(reason);
        result_.indices.clear();
        result_.palette.clear();
        result_.rgba.clear();
        return false;
    }

    // An error of libspng: a failed read of the device is rethrown as it
    // came; memory that cannot be had is a checked failure; the rest tell
    // "too big for us" from "not a PNG or damaged".
    bool Failed(int error) {
        if (failure_ != nullptr) failure_->RethrowIfAny();
        switch (error) {
            case SPNG_EMEM: throw std::bad_alloc();
            case SPNG_ESIGNATURE: return Refuse(PNGDecodeStatus::kNotPNG, kNotPNGReason);
            case SPNG_IO_EOF:
            case SPNG_EOF: return Refuse(PNGDecodeStatus::kDamaged, kUnexpectedEndOfFile);
            case SPNG_EUSER_WIDTH: return Refuse(PNGDecodeStatus::kTooBig, WidthOverLimit(limits_.max_width));
            case SPNG_EUSER_HEIGHT: return Refuse(PNGDecodeStatus::kTooBig, HeightOverLimit(limits_.max_height));
            case SPNG_ECHUNK_LIMITS: return Refuse(PNGDecodeStatus::kTooBig, kMetadataOverLimitReason);
            default: return Refuse(PNGDecodeStatus::kDamaged, spng_strerror(error));
        }
    }

    bool ReadHeader() {
        spng_set_image_limits(context_, limits_.max_width, limits_.max_height);
        // libspng wants a chunk no larger than the whole cache.
        spng_set_chunk_limits(context_, std::min(limits_.max_chunk_bytes, limits_.max_chunk_cache_bytes),
                              limits_.max_chunk_cache_bytes);
        spng_ihdr ihdr{};
        if (const int error = spng_get_ihdr(context_, &ihdr)) return Failed(error);
        result_.header.width = ihdr.width;
        result_.header.height = ihdr.height;
        result_.header.bit_depth = ihdr.bit_depth;
        result_.header.color_type = static_cast<PNGColorType>(ihdr.color_type);
        result_.header.interlaced = ihdr.interlace_method != SPNG_INTERLACE_NONE;
        return true;
    }

    // Before any pixel buffer: the file must be able to hold the image, and
    // the buffer must stay within the limit.
    bool CheckSizes() {
        const PNGHeader& header = result_.header;
        if (ScanlineBytes(header) / kMaxDeflateRatio > file_bytes_)
            return Refuse(PNGDecodeStatus::kDamaged, kTooShortReason);
        const std::uint64_t pixels = std::uint64_t{header.width} * header.height;
        std::uint64_t bytes = pixels * 4;
        if (header.bit_depth == 16) bytes = pixels * 8;
        if (header.color_type == PNGColorType::kIndexed) bytes = pixels + (header.bit_depth < 8 ? ScanlineBytes(header) : 0);
        if (bytes > limits_.max_decoded_bytes)
            return Refuse(PNGDecodeStatus::kTooBig, DecodedOverLimit(bytes, limits_.max_decoded_bytes));
        return true;
    }

    // The image in libspng's format, into a buffer of the size it needs,
    // and the chunks after it. The size is the one the unpacking below
    // reads, row_bytes a row; libspng's own count must agree with it.
    bool DecodeInto(std::vector<std::uint8_t>& buffer, int format, int flags, std::uint64_t row_bytes) {
        std::size_t size = 0;
        if (const int error = spng_decoded_image_size(context_, format, &size)) return Failed(error);
        if (size != row_bytes * result_.header.height) return Refuse(PNGDecodeStatus::kDamaged, kSizeMismatchReason);
        buffer.resize(size);
        if (const int error = spng_decode_image(context_, buffer.data(), buffer.size(), format, flags))
            return Failed(error);
        return ReadToTheEnd();
    }

    bool DecodeIndexed() {
        std::vector<std::uint8_t> packed;
        std::vector<std::uint8_t>& target = result_.header.bit_depth == 8 ? result_.indices : packed;
        if (!DecodeInto(target, SPNG_FMT_PNG, 0, PackedRowBytes(result_.header))) return false;
        if (result_.header.bit_depth < 8) UnpackIndices(packed);
        spng_plte plte{};
        if (spng_get_plte(context_, &plte) != 0 || plte.n_entries == 0)
            return Refuse(PNGDecodeStatus::kDamaged, kNoPaletteReason);
        result_.palette.resize(plte.n_entries);
        for (std::uint32_t i = 0; i < plte.n_entries; ++i)
            result_.palette[i] = {plte.entries[i].red, plte.entries[i].green, plte.entries[i].blue, 255};
        spng_trns trns{};
        if (spng_get_trns(context_, &trns) == 0) {
            result_.header.has_trns = true;
            for (std::uint32_t i = 0; i < trns.n_type3_entries && i < plte.n_entries; ++i)
                result_.palette[i].alpha = trns.type3_alpha[i];
        }
        for (std::uint8_t index : result_.indices)
            if (index >= plte.n_entries) return Refuse(PNGDecodeStatus::kDamaged, kIndexOutsideReason);
        return true;
    }

    // Rows of 1, 2 or 4 bits a pixel, each row starting on a byte, the
    // leftmost pixel in the highest bits.
    void UnpackIndices(const std::vector<std::uint8_t>& packed) {
        const PNGHeader& header = result_.header;
        const auto depth = static_cast<std::uint32_t>(header.bit_depth);
        const std::size_t row_bytes = PackedRowBytes(header);
        const unsigned mask = (1u << depth) - 1;
        result_.indices.resize(std::size_t{header.width} * header.height);
        std::uint8_t* out = result_.indices.data();
        for (std::uint32_t y = 0; y < header.height; ++y) {
            const std::uint8_t* row = packed.data() + y * row_bytes;
            for (std::uint32_t x = 0; x < header.width; ++x) {
                const std::uint32_t bit = x * depth;
                *out++ = static_cast<std::uint8_t>((row[bit / 8] >> (8 - depth - bit % 8)) & mask);
            }
        }
    }

    bool DecodeColour() {
        const std::uint64_t width = result_.header.width;
        if (result_.header.bit_depth < 16)
            return DecodeInto(result_.rgba, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS, 4 * width) && NoteTrns();
        if (!DecodeInto(result_.rgba, SPNG_FMT_RGBA16, SPNG_DECODE_TRNS, 8 * width)) return false;
        // In place: sample i is written to byte i after its two bytes at 2i
        // were read, so nothing is overwritten before it is used.
        std::uint8_t* bytes = result_.rgba.data();
        const std::size_t samples = result_.rgba.size() / 2;
        for (std::size_t i = 0; i < samples; ++i) {
            std::uint16_t sample = 0;
            std::memcpy(&sample, bytes + 2 * i, sizeof sample);
            bytes[i] = NearestEightBit(sample);
        }
        result_.rgba.resize(samples);
        return NoteTrns();
    }

    bool NoteTrns() {
        spng_trns trns{};
        result_.header.has_trns = spng_get_trns(context_, &trns) == 0;
        return true;
    }

    // The chunks after the image data up to IEND. libspng reads them within
    // spng_decode_image but tells a failure there (a cut file, a damaged
    // chunk) only at the next call, so this call comes first after it.
    bool ReadToTheEnd() {
        if (const int error = spng_decode_chunks(context_)) return Failed(error);
        return true;
    }

    spng_ctx* context_;
    const PNGDecodeLimits& limits_;
    std::uint64_t file_bytes_;
    const CallbackFailure* failure_;
    DecodedPNG result_;
};

// The chunk walk over the input from `start`, which it leaves at `start`.
bool InputHasSecondPalette(Input& input, std::uint64_t start) {
    const std::uint64_t size = input.Size();
    const bool found = HasSecondPalette([&](std::uint64_t offset, std::uint8_t* eight) {
        if (offset > size - start || size - start - offset < 8) return false;
        input.Seek(static_cast<std::int64_t>(start + offset));
        return input.ReadSome(eight, 8) == 8;
    });
    input.Seek(static_cast<std::int64_t>(start));
    return found;
}

}  // namespace

DecodedPNG DecodePNG(Input& input, const PNGDecodeLimits& limits) {
    const std::uint64_t start = input.Position();
    std::uint8_t first[sizeof kSignature];
    const std::size_t got = input.ReadSome(first, sizeof first);
    if (!BeginsLikePNG({first, got})) return NotPNG();
    if (InputHasSecondPalette(input, start)) return Damaged(kSecondPaletteReason);
    SpngContext context = NewSpngContext(0);
    InputSource source{input, {}};
    spng_set_png_stream(context.get(), InputSource::Read, &source);
    return Decoding(context.get(), limits, input.Remaining(), &source.failure).Run();
}

DecodedPNG DecodePNG(std::span<const std::uint8_t> bytes, const PNGDecodeLimits& limits) {
    if (!BeginsLikePNG(bytes.first(std::min(bytes.size(), sizeof kSignature)))) return NotPNG();
    const bool second_palette = HasSecondPalette([&](std::uint64_t offset, std::uint8_t* eight) {
        if (offset > bytes.size() || bytes.size() - offset < 8) return false;
        std::memcpy(eight, bytes.data() + offset, 8);
        return true;
    });
    if (second_palette) return Damaged(kSecondPaletteReason);
    SpngContext context = NewSpngContext(0);
    spng_set_png_buffer(context.get(), bytes.data(), bytes.size());
    return Decoding(context.get(), limits, bytes.size(), nullptr).Run();
}

DecodedPNG DecodePNGHeader(Input& input) {
    const std::uint64_t start = input.Position();
    std::uint8_t first[sizeof kSignature];
    const std::size_t got = input.ReadSome(first, sizeof first);
    if (!BeginsLikePNG({first, got})) {
        input.Seek(static_cast<std::int64_t>(start));
        return NotPNG();
    }
    input.Seek(static_cast<std::int64_t>(start));
    SpngContext context = NewSpngContext(0);
    InputSource source{input, {}};
    spng_set_png_stream(context.get(), InputSource::Read, &source);
    const PNGDecodeLimits limits = HeaderOnlyLimits();
    DecodedPNG header = Decoding(context.get(), limits, input.Remaining(), &source.failure).RunHeader();
    input.Seek(static_cast<std::int64_t>(start));
    return header;
}

}  // namespace tharn
