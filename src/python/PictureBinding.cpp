// SPDX-License-Identifier: MIT
// The game's pictures as models whose pixels and palettes are NumPy arrays
// over the models' own memory: read_tt, read_cod, read_ss and their
// writers, through the readers and writers that tharn export and import use.
#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <memory>
#include <variant>

#include "formats/CODFormat.h"
#include "formats/CODWriter.h"
#include "formats/SSReader.h"
#include "formats/SSWriter.h"
#include "formats/TTFormat.h"
#include "formats/TTWriter.h"
#include "roundtrip/PictureColours.h"
#include "roundtrip/RoundTrip.h"
#include "python/Bindings.h"
#include "python/Errors.h"
#include "python/Pictures.h"
#include "python/Sources.h"

namespace py = pybind11;

namespace tharn::python {

namespace {

// Stands in for the file name in messages when read_tt, read_cod or read_ss gets no name argument.
constexpr const char* kBytesName = "<bytes>";

using SharedSS = std::shared_ptr<SSModel>;

// A handle on one frame, stored as two indexes and a share in the model rather than as a pointer
// to the frame's data. The share keeps the model alive when a script keeps a frame but drops its
// SSFile, and the indexes go on finding the frame after its pixels buffer has been replaced.
struct SSFrameView {
    SharedSS model;
    // Counts blocks of every tag, so it indexes file.Blocks, pixels and sizes alike. It is not the
    // sprite's position in the sprites list.
    std::size_t block = 0;  // in Blocks
    std::size_t frame = 0;
};

// Holds its model as SSFrameView does and hands the same share on to the frames it makes.
struct SSSpriteView {
    SharedSS model;
    std::size_t block = 0;
};

// A (rows, columns) view of pixels that owner keeps alive.
py::array_t<std::uint8_t> PixelView(std::uint8_t* pixels, std::int64_t height, std::int64_t width, py::handle owner) {
    // Naming an owner makes pybind11 wrap the memory instead of copying it, so writes from Python
    // land in the model. The strides are in bytes: in a picture 320 wide, row 2, column 5 is byte
    // 2 * 320 + 5 = 645. The vector behind pixels must therefore not reallocate while a view
    // exists.
    return py::array_t<std::uint8_t>({height, width}, {width, std::int64_t{1}}, pixels, owner);
}

// The stored palette as (256, 3) blue, green, red and the fourth bytes as (256,).
py::array_t<std::uint8_t> PaletteView(TPalette& palette, py::handle owner) {
    // The row stride of 4 steps over the fourth byte that the three columns leave out: the green
    // of entry 10 is byte 10 * 4 + 1 = 41 of the palette.
    return py::array_t<std::uint8_t>({kPaletteEntries, 3}, {4, 1}, palette.data(), owner);
}
py::array_t<std::uint8_t> FourthBytesView(TPalette& palette, py::handle owner) {
    // Starts at byte 3 and moves on by 4, so entry 10 is byte 43. Together with PaletteView this
    // reaches every byte of the palette, with no overlap.
    return py::array_t<std::uint8_t>({kPaletteEntries}, {4}, palette.data() + 3, owner);
}

// Makes a new array of red, green and blue for the to_rgb methods. It has no link to the model, so
// a script may change the result without touching the picture.
py::array_t<std::uint8_t> Colours(const std::uint8_t* pixels, std::int64_t height, std::int64_t width,
                                  const PNGPalette& palette) {
    py::array_t<std::uint8_t> rgb({height, width, std::int64_t{3}});
    // A freshly made array is contiguous in row order, so it can be filled as one run of pixels.
    // The product is taken in 64 bits because both factors are std::int64_t.
    ColoursOfIndices(pixels, static_cast<std::size_t>(height * width), palette, rgb.mutable_data());
    return rgb;
}

py::bytes AsBytes(const std::vector<std::uint8_t>& bytes) {
    // The length is passed along because the data may hold zero bytes, at which a plain C string
    // would end.
    return py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
std::vector<std::uint8_t> OfBytes(const py::bytes& bytes) {
    // The view points into the Python object, so the bytes are copied out before the function
    // returns.
    const std::string_view view = bytes;
    return std::vector<std::uint8_t>(view.begin(), view.end());
}

// The pixels of a new picture: a 2-D array of uint8 (any other integer
// type is taken when its values fit).
py::array_t<std::uint8_t, py::array::c_style> PixelsOf(const py::handle& pixels) {
    // The c_style flag yields one contiguous run of rows even for a sliced or transposed source,
    // which lets callers copy from data() to data() + size(). On failure ensure returns a null
    // array and clears Python's error, so the test below has to come before any use of the array.
    auto array = py::array_t<std::uint8_t, py::array::c_style | py::array::forcecast>::ensure(pixels);
    if (!array || array.ndim() != 2) throw py::value_error("pixels must be a 2-dimensional array of palette indices");
    return array;
}

// Replaces the pixels of a TT or COD picture, which must keep its size as
// tharn import keeps it.
void SetKeptSizePixels(std::vector<std::uint8_t>& stored, GameFileKind kind, std::int64_t width, std::int64_t height,
                       const std::string& name, const py::handle& pixels) {
    // Converted and checked in full before anything is stored, so a refused array leaves the
    // picture as it was.
    const auto array = PixelsOf(pixels);
    // NumPy puts the rows first, so shape(0) is the height and shape(1) the width. A 480 x 640
    // array fits a picture 640 wide and 480 high.
    if (array.shape(0) != height || array.shape(1) != width)
        Raise(Refusal{ChangedSizeReason(kind, array.shape(1), array.shape(0), width, height), name});
    // Copies into the existing vector instead of replacing it. The memory stays where it is, so
    // arrays a script fetched earlier remain valid and show the new pixels.
    std::copy(array.data(), array.data() + array.size(), stored.begin());
}

// Shared by read_tt and read_cod. The type of the reader's second parameter follows from
// Model::image, so a reader for the wrong kind of picture does not compile.
template <typename Model>
Model ReadPicture(py::handle source, const std::optional<std::string>& name,
                  HeaderVerdict (*read)(Input&, decltype(Model::image)&)) {
    Model model;
    // The model is filled inside the callback, where the input is at hand, and returned after
    // WithInput has finished with the source.
    WithInput(source, name.value_or(kBytesName), [&](Input& input, const std::string& shown) {
        model.name = shown;
        // From here to the end of the lambda no Python object may be touched. The guard's
        // destructor takes the GIL back on a throw as well, so an exception reaches pybind11 with
        // the GIL held.
        py::gil_scoped_release unlocked;
        const HeaderVerdict verdict = read(input, model.image);
        // A picture that is too large gets its own reason, and every other verdict but kValid is
        // reported as not being a game file.
        if (verdict != HeaderVerdict::kValid)
            RaiseVerdict(verdict, shown, verdict == HeaderVerdict::kTooLarge ? kBeyondTheLimits : kNotAGameFile);
    });
    return model;
}

// Reads the file and decodes its frames in one go, so that damaged pixel data shows up here and
// not at a later access to a frame.
SharedSS ReadSS(py::handle source, const std::optional<std::string>& name) {
    // Shared from the start, because the sprite and frame views handed to Python hold shares in
    // the same model.
    auto model = std::make_shared<SSModel>();
    WithInput(source, name.value_or(kBytesName), [&](Input& input, const std::string& shown) {
        model->name = shown;
        py::gil_scoped_release unlocked;
        const HeaderVerdict verdict = ReadSSFile(input, model->file);
        if (verdict != HeaderVerdict::kValid) RaiseVerdict(verdict, shown, kNotAGameFile);
        // Both outer lists get an entry for every block, sprite or not, so that one index b serves
        // Blocks, pixels and sizes.
        model->pixels.resize(model->file.Blocks.size());
        model->sizes.resize(model->file.Blocks.size());
        for (std::size_t b = 0; b < model->file.Blocks.size(); ++b) {
            const auto* block = std::get_if<SSSpriteBlock>(&model->file.Blocks[b]);
            if (block == nullptr) continue;
            for (std::size_t j = 0; j < block->Frames().size(); ++j) {
                const SSFrame& frame = block->Frames()[j];
                // An empty frame is not decoded. It gets an empty buffer and the size 0 x 0
                // whatever its header says, and WriteSS relies on this to recognise a frame that
                // is still empty.
                const bool empty = IsEmptyFrame(frame.Header);
                // A buffer of its own for each frame lets one frame take new pixels without
                // disturbing the views of the others.
                model->pixels[b].push_back(std::make_shared<TBuffer>(
                    empty ? TBuffer{}
                          : DecodeFramePixels(frame.Header, frame.Packed, shown, static_cast<std::int32_t>(j))));
                // Pushed in step with pixels[b], so index j names the same frame in both lists.
                model->sizes[b].emplace_back(empty ? 0 : frame.Header.Width, empty ? 0 : frame.Header.Height);
            }
        }
    });
    return model;
}

// The frames whose pixels changed since they were read or last written
// are packed anew, as tharn import packs an edited frame; the others keep
// their bytes, so an unchanged file comes back byte for byte.
py::bytes WriteSS(SSModel& model) {
    // Scripts write straight into the buffers through NumPy, and nothing records such a write.
    // Changes are therefore found by comparing every frame with its packed form.
    for (std::size_t b = 0; b < model.file.Blocks.size(); ++b) {
        auto* block = std::get_if<SSSpriteBlock>(&model.file.Blocks[b]);
        if (block == nullptr) continue;
        for (std::size_t j = 0; j < block->Frames().size(); ++j) {
            const SSFrame& frame = block->Frames()[j];
            // The size the script sees, which may differ from the header's once the frame has been
            // given a new array.
            const auto [width, height] = model.sizes[b][j];
            const bool was_empty = IsEmptyFrame(frame.Header);
            // Still without pixels, so there is nothing to pack. An empty frame that was given
            // pixels goes on to SetFramePixels.
            if (was_empty && (width == 0 || height == 0)) continue;
            // The sizes are compared first, which saves decoding a resized frame. They also matter
            // in themselves: a 4 x 6 frame replaced by a 6 x 4 one can hold the same 24 bytes in
            // the same order and would pass for unchanged if the pixels alone were compared.
            if (!was_empty && width == frame.Header.Width && height == frame.Header.Height &&
                ReadingData([&] {
                    return DecodeFramePixels(frame.Header, frame.Packed, model.name, static_cast<std::int32_t>(j));
                }) == *model.pixels[b][j])
                continue;
            // Changes the block inside model.file, so the next write_ss compares against this new
            // packed form and leaves the frame alone unless it is edited again.
            Take(block->SetFramePixels(j, width, height, *model.pixels[b][j]));
        }
    }
    // Encoded after the loop, when all changed frames are back in the file model.
    return AsBytes(Take(EncodeSS(model.file)));
}

void BindTT(py::module_& module) {
    // Held by shared_ptr to match the pointer read_tt returns. The pixel and palette arrays name
    // the Python object as their owner and so keep the whole model alive.
    py::class_<TTModel, std::shared_ptr<TTModel>>(module, "TTImage",
                                                  "A TT tiled picture, every byte of its file: the header, the "
                                                  "pixels, the tiles' unused bytes and the bytes behind the tiles.")
        .def_property_readonly("name", [](const TTModel& m) { return m.name; }, "What messages call the picture.")
        .def_property_readonly("width", [](const TTModel& m) { return m.image.Header.Width; })
        .def_property_readonly("height", [](const TTModel& m) { return m.image.Header.Height; })
        .def_property_readonly("tiles_across", [](const TTModel& m) { return m.image.Header.TilesAcross; })
        .def_property_readonly("tiles_down", [](const TTModel& m) { return m.image.Header.TilesDown; })
        .def_property_readonly("tile_width", [](const TTModel& m) { return m.image.Header.TileWidth; })
        .def_property_readonly("tile_height", [](const TTModel& m) { return m.image.Header.TileHeight; })
        .def_property(
            "pixels",
            [](py::object self) {
                // The getter takes the Python object rather than a TTModel& because PixelView
                // needs that object as the array's owner.
                TTModel& m = self.cast<TTModel&>();
                return PixelView(m.image.Pixels.data(), m.image.Header.Height, m.image.Header.Width, self);
            },
            [](TTModel& m, const py::handle& pixels) {
                SetKeptSizePixels(m.image.Pixels, GameFileKind::kTT, m.image.Header.Width, m.image.Header.Height,
                                  m.name, pixels);
            },
            "The palette indices, uint8 of shape (height, width), over the model's memory: writing into the array "
            "changes the picture. A new array must keep the size (Refused otherwise, as tharn import refuses it).")
        .def_property_readonly(
            "palette", [](py::object self) { return PaletteView(self.cast<TTModel&>().image.Header.Palette, self); },
            "The stored palette, uint8 of shape (256, 3): the 6-bit blue, green and red of each entry, in the "
            "order the file stores them, over the model's memory.")
        .def_property_readonly(
            "palette_fourth",
            [](py::object self) { return FourthBytesView(self.cast<TTModel&>().image.Header.Palette, self); },
            "The stored fourth byte of each palette entry, uint8 of shape (256,).")
        .def_property(
            "header_bytes_4_to_7",
            [](const TTModel& m) {
                // A copy, unlike pixels and palette. To change these bytes a script assigns a new
                // bytes object to the property.
                return py::bytes(reinterpret_cast<const char*>(m.image.Header.Bytes4To7.data()), 4);
            },
            [](TTModel& m, const py::bytes& bytes) {
                const std::string_view view = bytes;
                // Tested before the copy, which writes as many bytes as it is given into a field
                // meant for four.
                if (view.size() != 4) throw py::value_error("header_bytes_4_to_7 holds 4 bytes");
                std::copy(view.begin(), view.end(), m.image.Header.Bytes4To7.begin());
            },
            "Header bytes 4 to 7, which no reader interprets.")
        .def_property(
            "tile_leftovers", [](const TTModel& m) { return AsBytes(m.image.TileLeftovers); },
            [](TTModel& m, const py::bytes& b) { m.image.TileLeftovers = OfBytes(b); },
            "The bytes of the tile records that the picture does not take, in file order.")
        .def_property(
            "trailing", [](const TTModel& m) { return AsBytes(m.image.Trailing); },
            [](TTModel& m, const py::bytes& b) { m.image.Trailing = OfBytes(b); }, "The bytes behind the last tile.")
        .def(
            "to_rgb",
            [](const TTModel& m) {
                // The palette is converted anew at each call, so edits made through palette or
                // palette_fourth are taken into account.
                return Colours(m.image.Pixels.data(), m.image.Header.Height, m.image.Header.Width,
                               ExportPalette(m.image.Header.Palette));
            },
            "The picture as tharn export colours it: uint8 of shape (height, width, 3), red, green, blue.")
        .def("__repr__", [](const TTModel& m) {
            return "<tharnwick.TTImage " + m.name + " " + std::to_string(m.image.Header.Width) + " x " +
                   std::to_string(m.image.Header.Height) + ">";
        });

    module.def(
        "read_tt",
        [](py::handle source, const std::optional<std::string>& name) {
            // The model is moved into its shared pointer before Python sees it, so the views are
            // made over its final place in memory.
            return std::make_shared<TTModel>(ReadPicture<TTModel>(source, name, &ReadTTImage));
        },
        py::arg("source"), py::arg("name") = py::none(),
        "Reads a TT picture from bytes, a path or a game's Entry (name: what messages call bytes). Raises "
        "NotThisFormat, TooLarge or Damaged with tharn export's message, OSError for a file that cannot be read.");
    // Encodes the model as it stands, including whatever was written through its arrays.
    module.def(
        "write_tt", [](const TTModel& m) { return AsBytes(Take(EncodeTT(m.image))); }, py::arg("image"),
        "The TT file's bytes: those it was read from for an unchanged model. Raises Refused for a model that "
        "cannot be written.");
}

void BindCOD(py::module_& module) {
    // Built like TTImage but without palette properties, since to_rgb colours a layer with a fixed
    // grey palette.
    py::class_<CODModel, std::shared_ptr<CODModel>>(module, "CODImage", "A COD layer: its size and its pixels.")
        .def_property_readonly("name", [](const CODModel& m) { return m.name; }, "What messages call the layer.")
        .def_property_readonly("width", [](const CODModel& m) { return m.image.Header.Width; })
        .def_property_readonly("height", [](const CODModel& m) { return m.image.Header.Height; })
        .def_property(
            "pixels",
            [](py::object self) {
                CODModel& m = self.cast<CODModel&>();
                return PixelView(m.image.Pixels.data(), m.image.Header.Height, m.image.Header.Width, self);
            },
            [](CODModel& m, const py::handle& pixels) {
                // Keeps the layer's memory in place, as for a TT picture, and passes the COD kind
                // so that the refusal's text suits it.
                SetKeptSizePixels(m.image.Pixels, GameFileKind::kCOD, m.image.Header.Width, m.image.Header.Height,
                                  m.name, pixels);
            },
            "The pixels, uint8 of shape (height, width), over the model's memory. A new array must keep the size.")
        .def(
            "to_rgb",
            [](const CODModel& m) {
                // The palette does not depend on the layer, so equal values look equal in every
                // layer.
                return Colours(m.image.Pixels.data(), m.image.Header.Height, m.image.Header.Width, GreyLevelPalette());
            },
            "The layer as tharn export shows it, each pixel the grey of its value: uint8 of shape (height, width, 3).")
        .def("__repr__", [](const CODModel& m) {
            return "<tharnwick.CODImage " + m.name + " " + std::to_string(m.image.Header.Width) + " x " +
                   std::to_string(m.image.Header.Height) + ">";
        });
    module.def(
        "read_cod",
        [](py::handle source, const std::optional<std::string>& name) {
            return std::make_shared<CODModel>(ReadPicture<CODModel>(source, name, &ReadCODImage));
        },
        py::arg("source"), py::arg("name") = py::none(), "Reads a COD layer, as read_tt reads a TT picture.");
    module.def(
        "write_cod", [](const CODModel& m) { return AsBytes(Take(EncodeCOD(m.image))); }, py::arg("image"),
        "The COD file's bytes.");
}

void BindSS(py::module_& module) {
    // Has no constructor for scripts. Frames come from an SSSprite, which supplies valid indexes.
    py::class_<SSFrameView>(module, "SSFrame", "One frame of a sprite block.")
        .def_property_readonly("width", [](const SSFrameView& f) { return f.model->sizes[f.block][f.frame].first; })
        .def_property_readonly("height", [](const SSFrameView& f) { return f.model->sizes[f.block][f.frame].second; })
        .def_property_readonly(
            "empty", [](const SSFrameView& f) { return f.model->pixels[f.block][f.frame]->empty(); },
            "True for a frame without pixels.")
        .def_property(
            "pixels",
            [](const SSFrameView& f) {
                const auto [width, height] = f.model->sizes[f.block][f.frame];
                // The array shares the frame's buffer, not the model. The share sits on the heap
                // because a capsule carries a bare pointer, and the capsule's destructor deletes
                // it when the last array over it goes. An array fetched before the frame takes new
                // pixels stays readable, but writing into it no longer changes the frame.
                auto* shared = new std::shared_ptr<TBuffer>(f.model->pixels[f.block][f.frame]);
                py::capsule owner(shared, [](void* held) { delete static_cast<std::shared_ptr<TBuffer>*>(held); });
                return PixelView((*shared)->data(), height, width, owner);
            },
            [](SSFrameView& f, const py::handle& pixels) {
                const auto array = PixelsOf(pixels);
                // A new buffer replaces the old one instead of being copied over it, because the
                // size may differ and resizing the old buffer could move memory that arrays still
                // point into. TT and COD pictures, whose size is fixed, overwrite in place.
                f.model->pixels[f.block][f.frame] = std::make_shared<TBuffer>(array.data(), array.data() + array.size());
                // Must change together with the buffer: the getter shapes its array by this pair,
                // and WriteSS passes it on to SetFramePixels. The width goes first, while NumPy's
                // shape has the height first.
                f.model->sizes[f.block][f.frame] = {static_cast<std::int32_t>(array.shape(1)),
                                                    static_cast<std::int32_t>(array.shape(0))};
            },
            "The palette indices, uint8 of shape (height, width), over the model's memory; a frame may take "
            "pixels of another size.")
        .def(
            "to_rgb",
            [](const SSFrameView& f) {
                const auto [width, height] = f.model->sizes[f.block][f.frame];
                // Looked up at each call, so edits made through the file's palettes show in the
                // next to_rgb.
                TPalette scaled = PaletteBefore(f.model->file, f.block);
                return Colours(f.model->pixels[f.block][f.frame]->data(), height, width, PNGPaletteOfScaled(scaled));
            },
            "The frame as tharn export colours it (the palette of the last palette block before its sprite block).");

    py::class_<SSSpriteView>(module, "SSSprite", "A sprite block: its frames in order.")
        .def_property_readonly(
            "frames",
            [](const SSSpriteView& s) {
                std::vector<SSFrameView> frames;
                // Counts the decoded frames, which ReadSS keeps in step with the block's own.
                for (std::size_t j = 0; j < s.model->pixels[s.block].size(); ++j)
                    frames.push_back(SSFrameView{s.model, s.block, j});
                return frames;
            },
            "The frames, in order.")
        .def("__len__", [](const SSSpriteView& s) { return s.model->pixels[s.block].size(); })
        .def("__getitem__", [](const SSSpriteView& s, std::size_t j) {
            // Besides guarding the access, the IndexError is what ends a Python for loop over a
            // sprite, since without __iter__ Python calls __getitem__ with 0, 1, 2 and so on.
            // Negative indexes do not convert to std::size_t and are turned away by pybind11
            // before this runs.
            if (j >= s.model->pixels[s.block].size()) throw py::index_error("no such frame");
            return SSFrameView{s.model, s.block, j};
        });

    py::class_<SSModel, SharedSS>(module, "SSFile",
                                  "An SS sprite file, every byte of it: palette blocks, sprite blocks and the blocks "
                                  "of other tags, in file order.")
        .def_property_readonly("name", [](const SSModel& m) { return m.name; }, "What messages call the file.")
        .def_property_readonly(
            "sprites",
            [](const SharedSS& m) {
                std::vector<SSSpriteView> sprites;
                // Keeps the block's index in the file. With blocks palette, sprite, palette,
                // sprite the list holds the views of blocks 1 and 3.
                for (std::size_t b = 0; b < m->file.Blocks.size(); ++b)
                    if (std::holds_alternative<SSSpriteBlock>(m->file.Blocks[b])) sprites.push_back(SSSpriteView{m, b});
                return sprites;
            },
            "The sprite blocks, in file order; each a list of frames.")
        .def_property_readonly(
            "palettes",
            [](py::object self) {
                // The arrays point into the entries inside this model, so self is named as the
                // owner of each and keeps those entries alive.
                SSModel& m = self.cast<SSModel&>();
                py::list palettes;
                for (SSBlock& block : m.file.Blocks) {
                    auto* palette = std::get_if<SSPaletteBlock>(&block);
                    if (palette == nullptr) continue;
                    const auto count = static_cast<std::int64_t>(palette->Entries.size());
                    // One row per entry and one column per byte of it. The length is the block's
                    // own count, not a fixed 256.
                    palettes.append(py::array_t<std::uint8_t>(
                        {count, std::int64_t{4}}, {std::int64_t{sizeof(SSPaletteEntry)}, std::int64_t{1}},
                        reinterpret_cast<std::uint8_t*>(palette->Entries.data()), self));
                }
                return palettes;
            },
            "The entries of each palette block as stored, uint8 of shape (count, 4): 6-bit blue, green, red, and "
            "the index the entry sets; over the model's memory.");
    // The palettes arrays have four columns of one byte, so an entry must be exactly four bytes
    // for them to cover it without padding.
    static_assert(sizeof(SSPaletteEntry) == 4);

    module.def("read_ss", &ReadSS, py::arg("source"), py::arg("name") = py::none(),
               "Reads an SS sprite file, as read_tt reads a TT picture; its frames are decoded at once.");
    // Takes the model by mutable reference, since packing a changed frame also updates the file
    // model.
    module.def("write_ss", &WriteSS, py::arg("sprites"),
               "The SS file's bytes: changed frames are packed anew, the rest stays byte for byte.");
}

}  // namespace

// The three calls share no state. Within BindSS frames are bound before sprites and sprites before
// files, so the signatures pybind11 generates can name the Python types they return.
void BindPictures(py::module_& module) {
    BindTT(module);
    BindCOD(module);
    BindSS(module);
}

}  // namespace tharn::python
