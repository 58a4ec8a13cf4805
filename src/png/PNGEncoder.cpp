// SPDX-License-Identifier: MIT
#include "png/PNGEncoder.h"

#include <functional>
#include <stdexcept>

#include "common/CheckedError.h"
#include "common/FileOutput.h"
#include "png/SpngContext.h"

namespace tharn {

namespace {

// How hard zlib works and which row filters are tried. Indexed pictures
// are written as libpng advises for palettes and as ImageMagick writes
// them: no filter (a filter's byte differences mean nothing between palette
// indices) at zlib level 7, where its lazy matching with longer chains finds
// the repeats of drawn backgrounds that levels 1 to 6 miss; its cost is
// small beside the rest of an export. Truecolour pictures take every filter
// by libspng's choice per row at zlib's default level.
struct CompressionSettings {
    int level;
    int filter_choice;
};
constexpr CompressionSettings kIndexedCompression{7, SPNG_DISABLE_FILTERING};
constexpr CompressionSettings kTrueColorCompression{6, SPNG_FILTER_CHOICE_ALL};

// Takes the place of a file name in the errors of the encoders that write to memory.
constexpr const char* kMemoryName = "PNG image";

using ByteSink = std::function<void(const std::uint8_t*, std::size_t)>;

// Joins libspng's C callback to a sink that may throw. An exception must not unwind through C
// code, so Write keeps it in failure and Check rethrows it once libspng has returned. The sink is
// held by reference and must outlive the encode.
struct SinkTarget {
    const ByteSink& sink;
    CallbackFailure failure;

    static int Write(spng_ctx*, void* user, void* source, std::size_t length) {
        auto* target = static_cast<SinkTarget*>(user);
        try {
            target->sink(static_cast<const std::uint8_t*>(source), length);
            return 0;
        } catch (...) {
            target->failure.Keep();
            // Any non-zero value stops libspng; the error comes back from the running call and so
            // reaches Check.
            return SPNG_IO_ERROR;
        }
    }
};

// Rows handed to libspng one at a time; each must stay valid until the next.
using RowSource = std::function<const std::uint8_t*(std::int32_t row)>;

struct EncodeRequest {
    std::int32_t width;
    std::int32_t height;
    PNGColorType color_type;
    // The length of one row before filtering, at 8 bits a sample: width for indexed and grey
    // pictures, 3 * width for truecolour.
    std::size_t row_bytes;
    const std::vector<PNGColor>* palette;  // indexed only
    CompressionSettings compression;
};

// Must run before sizes are cast to std::size_t or divided by: a negative width would become a
// huge one, and a width of 0 would divide by zero in EncodeGrey.
void CheckNotEmpty(const std::string& name, std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0)
        throw CheckedError(name, "a PNG cannot hold a picture of " + std::to_string(width) + " x " +
                                     std::to_string(height) + " pixels");
}

// Turns a libspng error into an exception. The sink's own failure goes first, since libspng knows
// it only as an I/O error and its text would hide the real cause.
void Check(const std::string& name, SinkTarget& target, int error) {
    if (error == 0) return;
    target.failure.RethrowIfAny();
    if (error == SPNG_EMEM) throw std::bad_alloc();
    throw CheckedError(name, std::string("PNG encoder: ") + spng_strerror(error));
}

// The one path to libspng for all three kinds of picture: options, header and palette are set
// first, because the encode call writes them out, then rows are pulled from the source one by one
// and the compressed bytes go to the sink through target.
void Encode(const std::string& name, const EncodeRequest& request, const RowSource& rows, const ByteSink& sink) {
    SpngContext context = NewSpngContext(SPNG_CTX_ENCODER);
    spng_ctx* png = context.get();
    SinkTarget target{sink, {}};
    Check(name, target, spng_set_png_stream(png, SinkTarget::Write, &target));
    Check(name, target, spng_set_option(png, SPNG_IMG_COMPRESSION_LEVEL, request.compression.level));
    Check(name, target, spng_set_option(png, SPNG_FILTER_CHOICE, request.compression.filter_choice));

    // The zeroed fields leave interlacing off, so each row is asked for once, from the top down.
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(request.width);
    ihdr.height = static_cast<std::uint32_t>(request.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = static_cast<std::uint8_t>(request.color_type);
    Check(name, target, spng_set_ihdr(png, &ihdr));
    if (request.palette != nullptr) {
        spng_plte plte{};
        plte.n_entries = static_cast<std::uint32_t>(request.palette->size());
        // The entries array of spng_plte has 256 slots and nothing is checked here; CheckedPalette
        // has already refused a longer palette.
        for (std::size_t i = 0; i < request.palette->size(); ++i) {
            const PNGColor& color = (*request.palette)[i];
            plte.entries[i] = {color.red, color.green, color.blue, 255};
        }
        Check(name, target, spng_set_plte(png, &plte));
    }

    // Progressive mode takes no image here, hence the null and 0; the pixels follow row by row.
    // Finalize has libspng write the closing IEND by itself after the last row.
    Check(name, target, spng_encode_image(png, nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE));
    for (std::int32_t y = 0; y < request.height; ++y) {
        const int error = spng_encode_row(png, rows(y), request.row_bytes);
        // libspng answers the last row with SPNG_EOI, which is success there; on an earlier row it
        // goes to Check as an error. A picture one row high gets it on the first call.
        if (error == SPNG_EOI && y + 1 == request.height) break;
        Check(name, target, error);
    }
}

// Refuses a picture whose palette or indices cannot be encoded, and gives the palette as a vector
// of its own for EncodeRequest to point to. An empty picture skips the division here and is left
// to CheckNotEmpty, whose error names the size.
std::vector<PNGColor> CheckedPalette(const IndexedPNGImage& image) {
    if (image.width > 0 && image.height > 0 &&
        image.indices.size() / static_cast<std::size_t>(image.width) != static_cast<std::size_t>(image.height))
        throw CheckedError("indexed PNG image", "the indices do not fill width x height");
    if (image.palette.empty() || image.palette.size() > 256)
        throw CheckedError("indexed PNG image", "a palette holds 1 to 256 entries");
    for (std::uint8_t index : image.indices)
        if (index >= image.palette.size()) throw CheckedError("indexed PNG image", "an index lies outside the palette");
    return {image.palette.begin(), image.palette.end()};
}

// The image and its checked palette.
void EncodeIndexed(const std::string& name, const IndexedPNGImage& image, const std::vector<PNGColor>& palette,
                   const ByteSink& sink) {
    CheckNotEmpty(name, image.width, image.height);
    const auto row_bytes = static_cast<std::size_t>(image.width);
    const EncodeRequest request{image.width, image.height, PNGColorType::kIndexed, row_bytes, &palette,
                                kIndexedCompression};
    // The row number is widened before the multiplication, as an offset can pass 32 bits: row
    // 50000 of a picture 50000 wide starts at 2500000000. The pointers lead straight into the
    // image, so they stay valid between rows.
    Encode(name, request, [&](std::int32_t y) { return image.indices.data() + static_cast<std::size_t>(y) * row_bytes; },
           sink);
}

// Grey samples are compressed as indices are: a walk layer's values are
// labels, whose differences from row to row mean as little.
void EncodeGrey(const std::string& name, const GreyPNGImage& image, const ByteSink& sink) {
    CheckNotEmpty(name, image.width, image.height);
    const auto row_bytes = static_cast<std::size_t>(image.width);
    // The division counts whole rows and the remainder catches a partial one: for 4 x 3, 13
    // samples give 3 rows but leave 1 over and are refused.
    if (image.samples.size() / row_bytes != static_cast<std::size_t>(image.height) || image.samples.size() % row_bytes != 0)
        throw CheckedError("grey PNG image", "the samples do not fill width x height");
    const EncodeRequest request{image.width, image.height, PNGColorType::kGrey, row_bytes, nullptr, kIndexedCompression};
    Encode(name, request, [&](std::int32_t y) { return image.samples.data() + static_cast<std::size_t>(y) * row_bytes; },
           sink);
}

// Packs each row of 32-bit words into 3 bytes a pixel just before libspng takes it. One row buffer
// serves the whole picture, as a row is needed only until the next is asked for.
void EncodeTrueColor(const std::string& name, const TrueColorPixels& image, const ByteSink& sink) {
    CheckNotEmpty(name, image.width, image.height);
    const auto width = static_cast<std::size_t>(image.width);
    std::vector<std::uint8_t> row(width * 3);
    const EncodeRequest request{image.width, image.height, PNGColorType::kTrueColor, row.size(), nullptr,
                                kTrueColorCompression};
    Encode(name, request,
           [&](std::int32_t y) {
               const std::uint32_t* words = image.pixels + static_cast<std::size_t>(y) * width;
               for (std::size_t x = 0; x < width; ++x) {
                   // Shifts make the result independent of the machine's byte order, and the top
                   // byte is dropped: 0x00FF8040 gives FF, 80, 40.
                   row[3 * x + 0] = static_cast<std::uint8_t>(words[x] >> 16);  // red
                   row[3 * x + 1] = static_cast<std::uint8_t>(words[x] >> 8);   // green
                   row[3 * x + 2] = static_cast<std::uint8_t>(words[x]);        // blue
               }
               return row.data();
           },
           sink);
}

// The sink keeps a reference to the vector, which must outlive it.
ByteSink AppendTo(std::vector<std::uint8_t>& bytes) {
    return [&bytes](const std::uint8_t* data, std::size_t count) { bytes.insert(bytes.end(), data, data + count); };
}

}  // namespace

std::vector<std::uint8_t> EncodeIndexedPNG(const IndexedPNGImage& image) {
    std::vector<std::uint8_t> bytes;
    // The temporary palette and sink live until this whole call ends, so the pointer and reference
    // kept to them inside Encode stay valid.
    EncodeIndexed(kMemoryName, image, CheckedPalette(image), AppendTo(bytes));
    return bytes;
}

std::vector<std::uint8_t> EncodeGreyPNG(const GreyPNGImage& image) {
    std::vector<std::uint8_t> bytes;
    EncodeGrey(kMemoryName, image, AppendTo(bytes));
    return bytes;
}

std::vector<std::uint8_t> EncodeTrueColorPNG(const TrueColorPixels& image) {
    // An empty picture may come without pixels; it passes here so that CheckNotEmpty reports its
    // size instead.
    if (image.width > 0 && image.height > 0 && image.pixels == nullptr)
        throw CheckedError("truecolour PNG image", "no pixels");
    std::vector<std::uint8_t> bytes;
    EncodeTrueColor(kMemoryName, image, AppendTo(bytes));
    return bytes;
}

void SaveIndexedPNG(const std::string& file_name, const IndexedPNGImage& image) {
    // Called for its exceptions alone, so that a bad picture is refused before the output is
    // created; WriteIndexedPNG builds the palette again.
    CheckedPalette(image);
    CheckNotEmpty(file_name, image.width, image.height);
    // The created output is a temporary that lasts until the write, its Close included, has
    // returned.
    WriteIndexedPNG(*FileOutput::Create(file_name), image);
}

void SaveGreyPNG(const std::string& file_name, const GreyPNGImage& image) {
    CheckNotEmpty(file_name, image.width, image.height);
    WriteGreyPNG(*FileOutput::Create(file_name), image);
}

void SaveTrueColorPNG(const std::string& file_name, const TrueColorPixels& image) {
    CheckNotEmpty(file_name, image.width, image.height);
    if (image.pixels == nullptr) throw CheckedError("truecolour PNG image", "no pixels");
    WriteTrueColorPNG(*FileOutput::Create(file_name), image);
}

void WriteIndexedPNG(FileOutput& output, const IndexedPNGImage& image) {
    const std::vector<PNGColor> palette = CheckedPalette(image);
    EncodeIndexed(output.Name(), image, palette,
                  [&](const std::uint8_t* data, std::size_t count) { output.Write(data, count); });
    // Reached only when the whole picture was encoded; an exception leaves the function without
    // this Close.
    output.Close();
}

void WriteGreyPNG(FileOutput& output, const GreyPNGImage& image) {
    EncodeGrey(output.Name(), image, [&](const std::uint8_t* data, std::size_t count) { output.Write(data, count); });
    output.Close();
}

void WriteTrueColorPNG(FileOutput& output, const TrueColorPixels& image) {
    // Checked ahead of the size, so here a null pointer is refused even for an empty picture.
    if (image.pixels == nullptr) throw CheckedError("truecolour PNG image", "no pixels");
    EncodeTrueColor(output.Name(), image,
                    [&](const std::uint8_t* data, std::size_t count) { output.Write(data, count); });
    output.Close();
}

}  // namespace tharn
