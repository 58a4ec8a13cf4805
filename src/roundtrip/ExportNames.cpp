// SPDX-License-Identifier: MIT
#include "roundtrip/ExportNames.h"

#include <cerrno>

#include "common/PathSeparators.h"
#include "common/Platform.h"

namespace tharn {

namespace {

std::string Padded(std::int32_t number, std::size_t digits) {
    std::string text = std::to_string(number);
    if (text.size() < digits) text.insert(0, digits - text.size(), '0');
    return text;
}

bool IsFolder(const std::string& path) {
    platform::FileStatus status;
    return platform::StatusOfPath(path, platform::LinkPolicy::kFollow, status) == 0 &&
           status.kind == platform::FileKind::kDirectory;
}

}  // namespace

std::string FolderPart(std::string_view path) {
    const std::size_t slash = LastSeparator(path);
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string InFolder(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && !platform::IsSeparator(path.back())) path += '/';
    return path.append(name);
}

std::string ExportBaseName(std::string_view path) {
    const std::size_t slash = LastSeparator(path);
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::string(name);
    return std::string(name.substr(0, dot));
}

std::string ExportManifestName(std::string_view path) { return ExportBaseName(path) + ".json"; }

std::string FrameImageName(std::string_view base, std::size_t sprite_block, std::int32_t frame, std::int32_t frame_count) {
    std::string name(base);
    name += '_';
    if (sprite_block > 0) name += std::to_string(sprite_block) + "_";
    return name + Padded(frame, std::to_string(frame_count).size()) + ".png";
}

int MakeFolders(const std::string& folder) {
    if (folder.empty() || IsFolder(folder)) return 0;
    for (std::size_t end = NextSeparator(folder, 1);; end = NextSeparator(folder, end + 1)) {
        const std::string step = folder.substr(0, end);
        if (!step.empty() && !IsFolder(step)) {
            const int error = platform::MakeFolderIn(nullptr, step);
            if (error != 0 && !(error == EEXIST && IsFolder(step))) return error;
        }
        if (end == std::string::npos) return 0;
    }
}

}  // namespace tharn
