// SPDX-License-Identifier: MIT
#include "scene/DEFExport.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "common/FileOutput.h"
#include "scene/InPlaceRewrite.h"

namespace tharn {

namespace {

// A rail block has at least this many lines between "rails {" and "}".
constexpr std::size_t kMinimumRailLines = 8;
constexpr std::size_t kPointsPerRailLine = 4;

std::string Number(std::int32_t value) { return std::to_string(value); }

// Appends the pieces to line, in order.
void Append(std::string& line, std::initializer_list<std::string_view> pieces) {
    for (std::string_view piece : pieces) line.append(piece);
}

std::string Joined(std::initializer_list<std::string_view> pieces) {
    std::string line;
    Append(line, pieces);
    return line;
}

void AppendRails(const TRails& rails, std::vector<std::string>& lines) {
    lines.emplace_back("rails {");
    std::size_t point_lines = 0;
    std::string line = "\t";
    for (std::size_t index = 0; index < rails.size(); ++index) {
        Append(line, {"(", Number(rails[index].x), ", ", Number(rails[index].y), ") "});
        if ((index + 1) % kPointsPerRailLine == 0 || index + 1 == rails.size()) {
            lines.push_back(line);
            ++point_lines;
            line.assign(1, '\t');
        }
    }
    for (; point_lines < kMinimumRailLines; ++point_lines) lines.emplace_back("\t");
    lines.emplace_back("}");
    lines.emplace_back();
}

std::string DepthsLine(const TDepths& depths) {
    std::string line = "depths (";
    for (std::size_t index = 0; index < depths.size(); ++index) {
        if (index > 0) line += ", ";
        line += Number(depths[index]);
    }
    line += ")";
    return line;
}

// Texts go between the quotes as they are: the format has no escapes. The
// sprite is written only when it is set; name, verb and prep always.
std::string HotspotFirstLine(const THotspot& hotspot) {
    std::string line = Joined({"\t{ ", Number(hotspot.x1), ", ", Number(hotspot.y1), ", ", Number(hotspot.x2), ", ",
                               Number(hotspot.y2), ","});
    if (!hotspot.sprite.empty()) Append(line, {" sprite: \"", hotspot.sprite, "\","});
    Append(line, {" name: \"", hotspot.name, "\", verb: \"", hotspot.verb, "\", prep: \"", hotspot.prep, "\","});
    return line;
}

// The feet are written only when feet_x is set, so a lone feet_y is lost;
// syntax, facing and cursor always.
std::string HotspotSecondLine(const THotspot& hotspot) {
    std::string line;
    if (hotspot.feet_x != -1)
        Append(line, {"\t  feet_x: ", Number(hotspot.feet_x), ", feet_y: ", Number(hotspot.feet_y), ","});
    Append(line, {" syntax: ", Number(hotspot.syntax), ", facing: ", Number(hotspot.facing), ", cursor: ",
                  Number(hotspot.cursor), " }"});
    return line;
}

}  // namespace

void ExportDEF(const TDEF& def, std::vector<std::string>& lines) {
    lines.clear();
    lines.emplace_back("scenefile v5_00");
    lines.emplace_back();
    lines.push_back(Joined({"scene: ", def.scene}));
    lines.emplace_back();
    lines.push_back(Joined({"artbase: \"", def.artbase, "\""}));
    lines.emplace_back();
    lines.push_back(Joined({"frontscale: ", Number(def.frontscale), "  backscale: ", Number(def.backscale)}));
    lines.push_back(Joined({"fronty: ", Number(def.fronty), "  backy: ", Number(def.backy)}));
    lines.emplace_back();
    if (!def.rails.empty()) AppendRails(def.rails, lines);
    lines.push_back(DepthsLine(def.depths));
    lines.emplace_back();
    if (def.hotspots.empty()) return;
    lines.emplace_back("hotspots {");
    for (const THotspot& hotspot : def.hotspots) {
        lines.push_back(HotspotFirstLine(hotspot));
        lines.push_back(HotspotSecondLine(hotspot));
    }
    lines.emplace_back("}");
}

std::string DEFFileText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

bool SaveDEF(const std::string& file_name, const TDEF& def, std::vector<std::string>& lines) {
    return SaveDEF(file_name, def, lines, *MakeSystemInPlaceFile());
}

bool SaveDEF(const std::string& file_name, const TDEF& def, std::vector<std::string>& lines,
             InPlaceFile& in_place) {
    std::unique_ptr<FileOutput> file = FileOutput::TryCreate(file_name);
    if (file != nullptr) {
        ExportDEF(def, lines);
        const std::string text = DEFFileText(lines);
        file->Write(text.data(), text.size());
        file->Close();
        return true;
    }
    // No new file could be made beside the target (a folder that may not be
    // written, for one); a file there that may be written is rewritten where
    // it stands. The lines are filled only once it is open.
    InPlaceRewrite rewrite(file_name, in_place);
    if (!rewrite.Begin()) return false;
    ExportDEF(def, lines);
    rewrite.Replace(DEFFileText(lines));
    return true;
}

}  // namespace tharn
