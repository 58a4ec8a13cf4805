// SPDX-License-Identifier: MIT
#include "roundtrip/Manifest.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "common/JsonFields.h"
#include "roundtrip/Base64.h"

namespace tharn {

namespace {

using nlohmann::json;
// Written in the order a reader looks for things: what, from where, then the bytes.
using ordered_json = nlohmann::ordered_json;

// Deeper than any manifest nests ("tt" -> "not_lowest" -> one run).
constexpr int kMaxDepth = 4;

// Every key a refusal names, written once.
constexpr const char* kKind = "kind";
constexpr const char* kSource = "source";
constexpr const char* kImages = "images";
constexpr const char* kWidth = "width";
constexpr const char* kHeight = "height";
constexpr const char* kTT = "tt";
constexpr const char* kLayerPNG = "layer_png";
// Not a key but the one value that "layer_png" may have.
constexpr const char* kGreyLevels = "grey levels";
constexpr const char* kBytes4To7 = "bytes_4_to_7";
constexpr const char* kTilesAcross = "tiles_across";
constexpr const char* kTilesDown = "tiles_down";
constexpr const char* kTileWidth = "tile_width";
constexpr const char* kTileHeight = "tile_height";
constexpr const char* kPalette = "palette";
constexpr const char* kTileLeftovers = "tile_leftovers";
constexpr const char* kTrailing = "trailing";
constexpr const char* kNotLowest = "not_lowest";
constexpr const char* kSS = "ss";
constexpr const char* kFile = "file";

// The magic and the size are missing here on purpose of the format: width and height stand at the
// top of the manifest, and ReadTTPart sets the magic itself.
ordered_json TTPart(const Manifest& manifest) {
    const TTTHeader& header = manifest.tt_header;
    ordered_json runs = ordered_json::array();
    // A run of two pixels of index 7 from offset 0 becomes [0, 2, 7], the order ReadRuns expects.
    for (const IndexRun& run : manifest.not_lowest) runs.push_back(ordered_json::array({run.offset, run.count, run.index}));
    return ordered_json{
        {kBytes4To7, EncodeHex(header.Bytes4To7.data(), header.Bytes4To7.size())},
        {kTilesAcross, header.TilesAcross},
        {kTilesDown, header.TilesDown},
        {kTileWidth, header.TileWidth},
        {kTileHeight, header.TileHeight},
        {kPalette, EncodeHex(header.Palette.data(), header.Palette.size())},
        {kTileLeftovers, EncodeBase64(manifest.tile_leftovers)},
        {kTrailing, EncodeBase64(manifest.trailing)},
        {kNotLowest, std::move(runs)},
    };
}

// The manifest's words for a key's fault; the key is named as a path
// ("tt.palette").
std::string PathOf(const std::string& place, const char* key) { return place.empty() ? key : place + "." + key; }

// The words continue a sentence that ParseManifest begins with "manifest ", as in: manifest has no
// "tt.palette".
std::string FaultWords(const std::string& place, const char* key, JsonFault fault) {
    const std::string quoted = "\"" + PathOf(place, key) + "\"";
    switch (fault) {
        case JsonFault::kMissing: return "has no " + quoted;
        case JsonFault::kNotText: return quoted + " is not a text";
        case JsonFault::kNotWholeNumber: return quoted + " is not a whole number";
        case JsonFault::kNotFlag: return quoted + " is not true or false";
        case JsonFault::kNotObject: return quoted + " is not an object";
        case JsonFault::kNotList: return quoted + " is not a list";
    }
    return quoted;
}
const JsonFaultWords kFaultWords = FaultWords;

// Reads the manifest's keys of one object: the common field reader, and the
// manifest's own kinds of value (32-bit numbers, bytes as hex or base64).
class Reader : public JsonFields {
public:
    // The readers of the "tt" and "ss" parts are given the same failure text as the outer one, so
    // a fault inside a part is still seen by the check at the end of ParseManifest.
    Reader(const json& object, std::string& failure, std::string place = "")
        : JsonFields(object, std::move(place), kFaultWords, failure) {}

    // A failed read also gives an empty text, so a caller that must tell the two apart has to ask
    // Ok().
    std::string Text(const char* key) { return JsonFields::Text(key).value_or(std::string()); }
    // The number is fetched with 64 bits and compared before it is narrowed: 2147483648 is
    // reported as out of range instead of turning negative. After a fault the result is 0.
    std::int32_t Int32(const char* key, std::int64_t lowest = std::numeric_limits<std::int32_t>::min()) {
        const std::optional<std::int64_t> number = WholeNumber(key);
        if (!number) return 0;
        if (*number < lowest || *number > std::numeric_limits<std::int32_t>::max()) {
            Fail("\"" + Path(key) + "\" is out of range");
            return 0;
        }
        return static_cast<std::int32_t>(*number);
    }
    std::vector<std::uint8_t> Bytes(const char* key, bool hex) {
        const std::string text = Text(key);
        // Without this return, the empty text of a failed read would go on to be decoded as if the
        // manifest had held it.
        if (!Ok()) return {};
        std::optional<std::vector<std::uint8_t>> bytes = hex ? DecodeHex(text) : DecodeBase64(text);
        if (!bytes) Fail("\"" + Path(key) + "\" is not " + (hex ? "hexadecimal" : "base64"));
        return bytes ? std::move(*bytes) : std::vector<std::uint8_t>{};
    }
    template <std::size_t N>
    void FixedBytes(const char* key, std::array<std::uint8_t, N>& target) {
        const std::vector<std::uint8_t> bytes = Bytes(key, true);
        if (!Ok()) return;
        // The length is checked before the copy, which would otherwise run past the array or leave
        // part of it unset. On a fault target is not touched.
        if (bytes.size() != N) return Fail("\"" + Path(key) + "\" is not " + std::to_string(N) + " bytes");
        std::copy(bytes.begin(), bytes.end(), target.begin());
    }

    std::string Path(const char* key) const { return PathOf(Place(), key); }
};

std::optional<GameFileKind> KindNamed(const std::string& name) {
    // The spelling comes from KindName, so reading and writing cannot drift apart. Only kinds that
    // an export makes are tried; the empty name of the others never matches.
    for (GameFileKind kind : {GameFileKind::kTT, GameFileKind::kCOD, GameFileKind::kSS})
        if (KindName(kind) == name) return kind;
    return std::nullopt;
}

void ReadImages(const json& images, Manifest& manifest, Reader& reader) {
    for (const json& image : images) {
        if (image.is_null()) {
            // A null is kept as an empty entry, so that each image stays at the position of its
            // frame.
            manifest.images.emplace_back();
            continue;
        }
        if (!image.is_string()) return reader.Fail("\"images\" holds something other than a name or null");
        std::string name = image.get<std::string>();
        // A name with a folder in it is refused, so an image cannot point outside the folder it is
        // looked for in.
        if (!IsPlainFileName(name)) return reader.Fail("\"images\" names \"" + name + "\", which is not a plain file name");
        manifest.images.emplace_back(std::move(name));
    }
}

void ReadRuns(const json& runs, Manifest& manifest, Reader& reader) {
    for (const json& run : runs) {
        // The order of the tests matters: the list's length is known before its elements are read,
        // and their type before their value. Negative numbers and fractions are not unsigned and
        // are refused; the limit of 255 lets the index fit its byte.
        if (!run.is_array() || run.size() != 3 || !run[0].is_number_unsigned() || !run[1].is_number_unsigned() ||
            !run[2].is_number_unsigned() || run[2].get<std::uint64_t>() > 255)
            return reader.Fail("\"tt.not_lowest\" holds something other than [offset, count, index]");
        manifest.not_lowest.push_back(IndexRun{run[0].get<std::uint64_t>(), run[1].get<std::uint64_t>(),
                                               static_cast<std::uint8_t>(run[2].get<std::uint64_t>())});
    }
}

void ReadTTPart(const json& part, Manifest& manifest, std::string& failure) {
    Reader reader(part, failure, kTT);
    TTTHeader& header = manifest.tt_header;
    header.Magic = kTTMagic;
    // The size comes from the manifest's top level, so ParseManifest must have read width and
    // height before it calls this.
    header.Width = manifest.width;
    header.Height = manifest.height;
    reader.FixedBytes(kBytes4To7, header.Bytes4To7);
    header.TilesAcross = reader.Int32(kTilesAcross);
    header.TilesDown = reader.Int32(kTilesDown);
    header.TileWidth = reader.Int32(kTileWidth);
    header.TileHeight = reader.Int32(kTileHeight);
    reader.FixedBytes(kPalette, header.Palette);
    manifest.tile_leftovers = reader.Bytes(kTileLeftovers, false);
    manifest.trailing = reader.Bytes(kTrailing, false);
    if (const json* runs = reader.List(kNotLowest)) ReadRuns(*runs, manifest, reader);
}

void ReadSSPart(const json& part, Manifest& manifest, std::string& failure) {
    Reader reader(part, failure, kSS);
    // The file is only decoded from base64 here; its content is not parsed.
    manifest.ss_file = reader.Bytes(kFile, false);
}

}  // namespace

std::string_view KindName(GameFileKind kind) {
    switch (kind) {
        case GameFileKind::kTT: return "tt";
        case GameFileKind::kCOD: return "cod";
        case GameFileKind::kSS: return "ss";
        case GameFileKind::kScene:
        case GameFileKind::kHash:
        case GameFileKind::kOther: break;
    }
    return "";
}

bool IsPlainFileName(std::string_view name) {
    // The length 3 is given because the set ends with a NUL character, which would otherwise end
    // the literal and drop out of the set. "hall.tt" passes; "a/hall.tt" and ".." do not.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string ManifestText(const Manifest& manifest) {
    ordered_json images = ordered_json::array();
    // A frame without a picture is written as null, the value of a default-made JSON object of
    // this library.
    for (const std::optional<std::string>& image : manifest.images)
        images.push_back(image ? ordered_json(*image) : ordered_json());
    ordered_json document = {{kKind, KindName(manifest.kind)}, {kSource, manifest.source}, {kImages, std::move(images)}};
    switch (manifest.kind) {
        case GameFileKind::kTT:
            document[kWidth] = manifest.width;
            document[kHeight] = manifest.height;
            document[kTT] = TTPart(manifest);
            break;
        case GameFileKind::kCOD:
            document[kWidth] = manifest.width;
            document[kHeight] = manifest.height;
            // The key is left out when the flag is not set, and ParseManifest accepts a COD
            // manifest without it.
            if (manifest.cod_grey_levels) document[kLayerPNG] = kGreyLevels;
            break;
        case GameFileKind::kSS: document[kSS] = ordered_json{{kFile, EncodeBase64(manifest.ss_file)}}; break;
        case GameFileKind::kScene:
        case GameFileKind::kHash:
        case GameFileKind::kOther: break;  // no export makes a manifest of them
    }
    // Names in the game's data are Windows-1252 bytes, which JSON cannot
    // hold as they are: they are kept as replacement characters in the text
    // only where they are not UTF-8.
    return document.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

Result<Manifest> ParseManifest(std::string_view text) {
    // Depth and number of values are limited while parsing, before any key is looked at.
    const Result<json> parsed = ParseJsonObject(text, "manifest", kMaxDepth, kMaxManifestValues);
    if (!parsed) return parsed.Refused();
    const json& document = parsed.Value();

    // A sprite sheet's layout names its frames and the picture, and no kind.
    if (!document.contains(kKind) && document.contains("frames") && document.contains("meta"))
        return Refusal{std::string(kSheetLayout)};

    Manifest manifest;
    std::string failure;
    Reader reader(document, failure);
    const std::string kind = reader.Text(kKind);
    // Checked at once, since the kind decides which keys are read next; later faults wait for the
    // check at the end.
    if (!reader.Ok()) return Refusal{"manifest " + reader.Failure()};
    const std::optional<GameFileKind> found = KindNamed(kind);
    if (!found) return Refusal{"manifest names the kind \"" + kind + "\"; it must be tt, cod or ss"};
    manifest.kind = *found;
    manifest.source = reader.Text(kSource);
    // Judged only if the text was read, as a missing source would otherwise be judged as an empty
    // name too.
    if (reader.Ok() && !IsPlainFileName(manifest.source))
        reader.Fail("\"source\" is \"" + manifest.source + "\", which is not a plain file name");
    if (const json* images = reader.List(kImages)) ReadImages(*images, manifest, reader);
    if (manifest.kind != GameFileKind::kSS) {
        // For a TT the limit is the largest 32-bit number, which Int32 already enforces, so the
        // test below can only fail for a COD; that is why its message speaks of a COD layer alone.
        const std::int64_t largest = manifest.kind == GameFileKind::kCOD ? 65535 : std::numeric_limits<std::int32_t>::max();
        manifest.width = reader.Int32(kWidth, 0);
        manifest.height = reader.Int32(kHeight, 0);
        if (reader.Ok() && (manifest.width > largest || manifest.height > largest))
            reader.Fail("gives a size beyond a COD layer's 65535 x 65535");
    }
    if (manifest.kind == GameFileKind::kCOD && reader.Find(kLayerPNG, false) != nullptr) {
        // The base class's Text is called because it tells a failed read from an empty text: the
        // first has its fault already, the second gets the message below.
        const std::optional<std::string> form = reader.JsonFields::Text(kLayerPNG);
        if (form && *form != kGreyLevels)
            reader.Fail("\"" + std::string(kLayerPNG) + "\" is \"" + *form + "\"; it must be \"" + kGreyLevels + "\"");
        manifest.cod_grey_levels = reader.Ok();
    }
    if (manifest.kind == GameFileKind::kTT) {
        if (const json* part = reader.Object(kTT)) ReadTTPart(*part, manifest, failure);
    }
    if (manifest.kind == GameFileKind::kSS) {
        if (const json* part = reader.Object(kSS)) ReadSSPart(*part, manifest, failure);
    }
    // One check covers everything since the kind, the nested parts included, so a manifest with a
    // fault is never returned half filled.
    if (!reader.Ok()) return Refusal{"manifest " + reader.Failure()};
    return manifest;
}

}  // namespace tharn
