// SPDX-License-Identifier: MIT
#include "png/PNGFixtures.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <QByteArray>
#include <QImage>
#include <spng.h>
#include <zlib.h>

#include "png/PNGDecoder.h"

namespace tharn::test {

namespace {

// PNG stores its numbers big-endian.
void PutU32BE(Bytes& out, std::uint32_t value) {
    // The shift must be signed: it ends the loop at -8, where an unsigned one would wrap.
    // 0x01020304 gives 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint16_t MaxSample(int bit_depth) { return static_cast<std::uint16_t>((1u << bit_depth) - 1u); }

// Scales a sample to 0 to 255. Below 8 bits the division is exact because 1, 3 and 15 divide 255:
// a 2-bit 2 becomes 2 * 255 / 3 = 170. 16-bit samples use the project's NearestEightBit, so a
// change to its rounding also changes the expected values built here.
std::uint8_t EightBit(std::uint16_t sample, int bit_depth) {
    if (bit_depth == 16) return NearestEightBit(sample);
    if (bit_depth == 8) return static_cast<std::uint8_t>(sample);
    return static_cast<std::uint8_t>(sample * 255u / MaxSample(bit_depth));
}

// The picture's rows as SPNG_FMT_PNG takes them: samples below 8 bits
// packed from the highest bit, 16-bit samples in host order.
Bytes PackedRows(const SamplePicture& picture) {
    const std::size_t per_row = std::size_t{picture.width} * static_cast<std::size_t>(picture.Channels());
    // Rows start on a byte boundary, so the bits are rounded up: 13 grey pixels at 2 bits take 26
    // bits, hence 4 bytes.
    const std::size_t row_bytes = (per_row * static_cast<std::size_t>(picture.bit_depth) + 7) / 8;
    // The zeros matter: packed samples are ORed in below, and the spare bits at a row's end keep
    // this value.
    Bytes rows(row_bytes * picture.height, 0);
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        std::uint8_t* row = rows.data() + y * row_bytes;
        for (std::size_t i = 0; i < per_row; ++i) {
            const std::uint16_t sample = picture.samples[y * per_row + i];
            if (picture.bit_depth == 16) {
                std::memcpy(row + 2 * i, &sample, 2);
            } else if (picture.bit_depth == 8) {
                row[i] = static_cast<std::uint8_t>(sample);
            } else {
                const std::size_t bit = i * static_cast<std::size_t>(picture.bit_depth);
                // Depths 1, 2 and 4 divide 8, so a sample stays within one byte. At 2 bits, sample
                // 5 starts at bit 10: byte 1, shifted left by 8 - 2 - 2 = 4. A sample of
                // 2^bit_depth or more would spill into its left neighbour.
                row[bit / 8] |= static_cast<std::uint8_t>(sample << (8 - picture.bit_depth - bit % 8));
            }
        }
    }
    return rows;
}

// Turns libspng's non-zero error codes into an exception whose text starts with the step that
// failed, so EncodeWithSpng need not test each result itself.
void Expect(int error, const char* what) {
    if (error != 0) throw std::runtime_error(std::string(what) + ": " + spng_strerror(error));
}

}  // namespace

// Grey and indexed pictures fall to the default: one sample per pixel, a grey value or a palette
// index.
int SamplePicture::Channels() const {
    switch (color_type) {
        case PNGColorType::kTrueColor: return 3;
        case PNGColorType::kGreyAlpha: return 2;
        case PNGColorType::kTrueColorAlpha: return 4;
        default: return 1;
    }
}

SamplePicture PatternPicture(std::uint32_t width, std::uint32_t height, PNGColorType color_type, int bit_depth,
                             bool interlaced, bool with_trns) {
    SamplePicture picture{width, height, bit_depth, color_type, interlaced, {}, {}, {}, std::nullopt};
    const int channels = picture.Channels();
    // The number of sample values, 65536 at 16 bits. For a palette picture it is also the number
    // of colours, so every index made here has an entry.
    const std::uint32_t modulus = color_type == PNGColorType::kIndexed ? std::min(1u << bit_depth, 256u) : 1u << bit_depth;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                // Odd multipliers walk the whole range; the product mixes rows.
                const std::uint32_t mixed = x * 40503u + y * 2654435761u + static_cast<std::uint32_t>(c) * 977u + x * y * 7u;
                // Pixel (1, 0) at 8 bits, first channel: 40503 >> 5 is 1265, and 1265 % 256 gives
                // 241. No random source is involved, so the same arguments give the same picture.
                picture.samples.push_back(static_cast<std::uint16_t>((mixed >> 5) % modulus));
            }
    if (color_type == PNGColorType::kIndexed) {
        // The casts keep the low 8 bits, so values wrap: entry 30 has green 255 - 330, stored as
        // 181.
        for (std::uint32_t i = 0; i < modulus; ++i)
            picture.palette.push_back({static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(255 - i * 11),
                                       static_cast<std::uint8_t>(i * 101)});
        if (with_trns) picture.palette_alpha = {0, 128, 200};
        // A 1-bit palette has two colours, and tRNS may not list more alphas than that, so the 200
        // is dropped; without tRNS the list stays empty.
        picture.palette_alpha.resize(std::min<std::size_t>(picture.palette_alpha.size(), modulus));
    } else if (with_trns && (color_type == PNGColorType::kGrey || color_type == PNGColorType::kTrueColor)) {
        // The first pixel's colour is the key, so some pixels are transparent.
        picture.key = std::vector<std::uint16_t>(picture.samples.begin(), picture.samples.begin() + channels);
    }
    // with_trns has no effect on the types with an alpha channel. A grey or truecolour picture
    // with tRNS needs at least one pixel, since the key is copied from the first one's samples.
    return picture;
}

std::vector<std::uint8_t> ExpectedRGBA(const SamplePicture& picture) {
    const auto channels = static_cast<std::size_t>(picture.Channels());
    std::vector<std::uint8_t> rgba;
    for (std::size_t pixel = 0; pixel < std::size_t{picture.width} * picture.height; ++pixel) {
        const std::uint16_t* s = picture.samples.data() + pixel * channels;
        const auto eight = [&](std::size_t c) { return EightBit(s[c], picture.bit_depth); };
        // The key is compared at the full depth, before the reduction to 8 bits: 16-bit greys 0
        // and 1 both turn into 0, but a key of 0 makes just the first one transparent.
        const bool keyed = picture.key && std::equal(picture.key->begin(), picture.key->end(), s);
        switch (picture.color_type) {
            case PNGColorType::kIndexed: {
                const PNGColor& color = picture.palette[s[0]];
                const std::uint8_t alpha = s[0] < picture.palette_alpha.size() ? picture.palette_alpha[s[0]] : 255;
                rgba.insert(rgba.end(), {color.red, color.green, color.blue, alpha});
                break;
            }
            case PNGColorType::kGrey:
                rgba.insert(rgba.end(), {eight(0), eight(0), eight(0), static_cast<std::uint8_t>(keyed ? 0 : 255)});
                break;
            case PNGColorType::kGreyAlpha: rgba.insert(rgba.end(), {eight(0), eight(0), eight(0), eight(1)}); break;
            case PNGColorType::kTrueColor:
                rgba.insert(rgba.end(), {eight(0), eight(1), eight(2), static_cast<std::uint8_t>(keyed ? 0 : 255)});
                break;
            case PNGColorType::kTrueColorAlpha: rgba.insert(rgba.end(), {eight(0), eight(1), eight(2), eight(3)}); break;
        }
    }
    return rgba;
}

Bytes EncodeWithSpng(const SamplePicture& picture) {
    spng_ctx* context = spng_ctx_new(SPNG_CTX_ENCODER);
    if (context == nullptr) throw std::bad_alloc();
    // Frees the context on any way out of the function, including the exceptions Expect throws.
    struct Free {
        spng_ctx* context;
        ~Free() { spng_ctx_free(context); }
    } free_context{context};
    Expect(spng_set_option(context, SPNG_ENCODE_TO_BUFFER, 1), "buffer");
    spng_ihdr ihdr{};
    ihdr.width = picture.width;
    ihdr.height = picture.height;
    ihdr.bit_depth = static_cast<std::uint8_t>(picture.bit_depth);
    ihdr.color_type = static_cast<std::uint8_t>(picture.color_type);
    ihdr.interlace_method = picture.interlaced ? SPNG_INTERLACE_ADAM7 : SPNG_INTERLACE_NONE;
    Expect(spng_set_ihdr(context, &ihdr), "IHDR");
    if (!picture.palette.empty()) {
        spng_plte plte{};
        plte.n_entries = static_cast<std::uint32_t>(picture.palette.size());
        for (std::size_t i = 0; i < picture.palette.size(); ++i)
            plte.entries[i] = {picture.palette[i].red, picture.palette[i].green, picture.palette[i].blue, 255};
        Expect(spng_set_plte(context, &plte), "PLTE");
    }
    // Alphas for palette entries come first; a colour key is considered only without them. A key
    // must hold one value for grey or three for truecolour.
    spng_trns trns{};
    if (!picture.palette_alpha.empty()) {
        trns.n_type3_entries = static_cast<std::uint32_t>(picture.palette_alpha.size());
        std::copy(picture.palette_alpha.begin(), picture.palette_alpha.end(), trns.type3_alpha);
        Expect(spng_set_trns(context, &trns), "tRNS");
    } else if (picture.key) {
        if (picture.key->size() == 1) {
            trns.gray = (*picture.key)[0];
        } else {
            trns.red = (*picture.key)[0];
            trns.green = (*picture.key)[1];
            trns.blue = (*picture.key)[2];
        }
        Expect(spng_set_trns(context, &trns), "tRNS");
    }
    Bytes rows = PackedRows(picture);
    // Without SPNG_ENCODE_FINALIZE the file would lack its IEND chunk.
    Expect(spng_encode_image(context, rows.data(), rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE), "encode");
    std::size_t size = 0;
    int error = 0;
    void* buffer = spng_get_png_buffer(context, &size, &error);
    Expect(error, "buffer");
    // The buffer passes to the caller, so it is copied and then released with free; freeing the
    // context does not cover it.
    Bytes png(static_cast<std::uint8_t*>(buffer), static_cast<std::uint8_t*>(buffer) + size);
    std::free(buffer);
    return png;
}

Bytes Chunk(const std::string& type, const Bytes& data) {
    Bytes chunk;
    PutU32BE(chunk, static_cast<std::uint32_t>(data.size()));
    // Byte by byte: GCC 12 at -O3 warns of a read from an empty range in
    // the insert of an empty data (IEND).
    for (char letter : type) chunk.push_back(static_cast<std::uint8_t>(letter));
    for (std::uint8_t byte : data) chunk.push_back(byte);
    // The CRC covers type and data but not the length, hence the step over the first four bytes.
    // An empty IEND chunk comes to 12 bytes in total.
    const uLong crc = crc32(0L, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
    PutU32BE(chunk, static_cast<std::uint32_t>(crc));
    return chunk;
}

// Writes depth and colour type unchecked, which lets the hostile tests build headers with a depth
// of 3 or a colour type of 5.
Bytes IHDRData(std::uint32_t width, std::uint32_t height, int bit_depth, PNGColorType color_type, bool interlaced) {
    Bytes data;
    PutU32BE(data, width);
    PutU32BE(data, height);
    data.push_back(static_cast<std::uint8_t>(bit_depth));
    data.push_back(static_cast<std::uint8_t>(color_type));
    data.push_back(0);  // compression: deflate
    data.push_back(0);  // filter method: adaptive
    data.push_back(interlaced ? 1 : 0);
    return data;
}

Bytes AssemblePNG(const std::vector<Bytes>& chunks) {
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (const Bytes& chunk : chunks) png.insert(png.end(), chunk.begin(), chunk.end());
    return png;
}

Bytes IDATChunk(const Bytes& scanlines) {
    // size goes in as the room available, compressBound's worst case, and comes back as the bytes
    // written, so the buffer is cut to it afterwards.
    uLongf size = compressBound(static_cast<uLong>(scanlines.size()));
    Bytes compressed(size);
    if (compress(compressed.data(), &size, scanlines.data(), static_cast<uLong>(scanlines.size())) != Z_OK)
        throw std::runtime_error("zlib");
    compressed.resize(size);
    return Chunk("IDAT", compressed);
}

Bytes IENDChunk() { return Chunk("IEND", {}); }

std::optional<std::vector<std::uint8_t>> DecodeRGBAWithQt(const Bytes& png, std::uint32_t& width,
                                                          std::uint32_t& height) {
    QImage image;
    if (!image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG")) return std::nullopt;
    // RGBA8888 fixes the byte order as red, green, blue, alpha on any machine and does not
    // premultiply, so the bytes compare directly with ExpectedRGBA.
    image = image.convertToFormat(QImage::Format_RGBA8888);
    width = static_cast<std::uint32_t>(image.width());
    height = static_cast<std::uint32_t>(image.height());
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < image.height(); ++y) {
        // Copies 4 * width bytes from the start of each scanline, so the result does not depend on
        // how Qt spaces its rows.
        const uchar* row = image.constScanLine(y);
        rgba.insert(rgba.end(), row, row + 4 * image.width());
    }
    return rgba;
}

}  // namespace tharn::test
