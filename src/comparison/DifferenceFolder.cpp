// SPDX-License-Identifier: MIT
#include "comparison/DifferenceFolder.h"

#include <vector>

#include "common/CheckedError.h"
#include "common/FileOutput.h"
#include "common/Limits.h"
#include "comparison/DifferencePicture.h"
#include "png/PNGEncoder.h"
#include "roundtrip/ExportNames.h"

namespace tharn {

namespace {

// Writes one difference picture per call below a folder that is opened beforehand. Open has to
// succeed before Write, because it leaves the root in folders_ and its path in folder_. Write
// names the picture, checks the size of its layout, splits the name at its slashes, asks folders_
// for the innermost folder, opens the output there and only then draws and encodes. A step that
// cannot go on returns a Refusal instead of the path.
std::vector<std::string> Levels(const std::string& path) {
    std::vector<std::string> levels;
    std::size_t start = 0;
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
        levels.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    levels.push_back(path.substr(start));
    return levels;
}

std::string Joined(const std::vector<std::string>& levels, std::size_t count) {
    std::string path;
    for (std::size_t i = 0; i < count; ++i) path += (i > 0 ? "/" : "") + levels[i];
    return path;
}

}  // namespace

std::string DifferencePictureName(const std::string& entry, const PictureChange& change) {
    if (change.frame < 0) return entry + ".diff.png";
    // The cut relies on FrameImageName ending its names in ".png": "GLOBAL/walker.ss_3.png" loses
    // four characters and becomes "GLOBAL/walker.ss_3.diff.png".
    std::string name = FrameImageName(entry, change.block, change.frame, change.frame_count);
    name.resize(name.size() - std::string(".png").size());
    return name + ".diff.png";
}

Result<void> DifferenceFolder::Open(const std::string& folder) {
    folder_ = folder;
    if (const int error = MakeFolderPath(folder)) return Refusal{"cannot create folder: " + SystemReason(error), folder};
    if (const int error = FolderMaker::OpenRoot(folder, folders_))
        return Refusal{"cannot open folder: " + SystemReason(error), folder};
    return {};
}

Result<std::string> DifferenceFolder::Write(const std::string& entry, const PictureChange& change,
                                            const IndexedPicture& old_picture, const IndexedPicture& new_picture) {
    const std::string name = DifferencePictureName(entry, change);
    const std::string shown = folder_ + "/" + name;
    // The layout is arithmetic alone, so a picture that is too large is refused before a folder is
    // asked for or a raster allocated.
    const DifferenceLayout layout = LayOutDifference(old_picture, new_picture);
    if (!Limits::PictureFits(layout.width, layout.height))
        return Refusal{std::string("not written: the picture would be too large (") + kLargestPicture + ")", shown};
    const std::vector<std::string> levels = Levels(name);
    // Levels gives at least one element even for a name without a slash, so end() - 1 is valid and
    // the list of folders is then empty.
    const std::vector<std::string> folders(levels.begin(), levels.end() - 1);
    FolderMaker::LevelFailure failure;
    const SafeFolder* folder = folders_.FolderAt(folders, &failure);
    // The level counts from 0, hence the + 1 to include the folder that failed: level 1 of
    // ROOMS/a/b is shown as "ROOMS/a".
    if (folder == nullptr)
        return Refusal{"cannot open folder " + Joined(folders, failure.level + 1) + ": " + SystemReason(failure.error),
                       folder_};
    const std::string folder_path = folder_ + "/" + Joined(folders, folders.size());
    int error = 0;
    std::unique_ptr<FileOutput> output = FileOutput::TryReplaceIn(*folder, folder_path, levels.back(), shown, &error,
                                                                  FileOutput::Durability::kRegenerable);
    if (output == nullptr) return Refusal{"cannot create file: " + SystemReason(error), shown};
    const Raster picture = DrawDifference(old_picture, new_picture);
    WriteTrueColorPNG(*output, TrueColorPixels{picture.Width(), picture.Height(), picture.Data()});
    return shown;
}

}  // namespace tharn
