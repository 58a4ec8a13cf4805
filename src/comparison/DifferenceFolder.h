// SPDX-License-Identifier: MIT
// Where tharn diff -o writes its difference pictures: DIR/NAME.diff.png for
// the picture of entry NAME, DIR/NAME_NN.diff.png for an SS frame (NN as
// tharn export numbers frames), the entry's folders made below DIR one level
// at a time, never through a link (FolderMaker).
#pragma once

#include <string>

#include "common/FolderMaker.h"
#include "common/Result.h"
#include "comparison/EntryComparison.h"
#include "comparison/PictureComparison.h"

namespace tharn {

// The picture's path below the folder: "ROOMS/hall.tt.diff.png",
// "GLOBAL/walker.ss_3.diff.png".
std::string DifferencePictureName(const std::string& entry, const PictureChange& change);

class DifferenceFolder {
public:
    // Makes the folder, and those above it, where they are missing, and
    // opens it. Refused naming the folder.
    Result<void> Open(const std::string& folder);

    // Draws the difference (DrawDifference) and writes it as a truecolour
    // PNG, replacing a file of that name once complete. Gives the path
    // written, the folder's path before it. Refused naming that path: a
    // picture beyond Limits::PictureFits, a folder on the way that cannot be
    // made or is a link. A failed write throws CheckedError.
    Result<std::string> Write(const std::string& entry, const PictureChange& change, const IndexedPicture& old_picture,
                              const IndexedPicture& new_picture);

private:
    std::string folder_;
    FolderMaker folders_;
};

}  // namespace tharn
