// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Utf8Text.h"
#include "scene/BackgroundName.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

// Checks how a scene file's path and an artbase combine into a background's path and the text
// shown for it. The table cases run with no such file on disk, so path keeps the given bytes while
// shown turns them into UTF-8. The last test creates a real file, and there path takes the
// spelling on disk.
struct NameCase {
    const char* scene_file;
    const char* artbase;
    const char* path;
    const char* shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in NameCase's namespace.
void PrintTo(const NameCase& name, std::ostream* out) {
    *out << EscapeInvalidUtf8(name.scene_file) << " + " << EscapeInvalidUtf8(name.artbase);
}

class BackgroundNameTest : public testing::TestWithParam<NameCase> {};

// None of these files exists, so each name is the one formed.
TEST_P(BackgroundNameTest, DirectoryOfTheSceneFileThenArtbaseThenTT) {
    const NameCase& name = GetParam();
    const BackgroundName formed = FormBackgroundName(name.scene_file, name.artbase);
    EXPECT_EQ(formed.path, name.path);
    EXPECT_EQ(formed.shown, test::NativePath(name.shown));  // messages show the system's separators
}

// Backslashes become slashes in the artbase only: rooms\hall gives rooms/hall, while the directory
// /a\b keeps its own.
INSTANTIATE_TEST_SUITE_P(
    Names, BackgroundNameTest,
    testing::Values(NameCase{"/scenes/hall.def", "rooms\\hall", "/scenes/rooms/hall.tt", "/scenes/rooms/hall.tt"},
                    NameCase{"/scenes/hall.def", "", "/scenes/.tt", "/scenes/.tt"},
                    NameCase{"hall.def", "rm101", "rm101.tt", "rm101.tt"},  // no directory part
                    NameCase{"/a\\b/c:d.def", "x", "/a\\b/x.tt", "/a\\b/x.tt"},
                    // Not found: shown as the Windows-1252 text the game meant.
                    NameCase{"/s/h.def", "T\xFCr", "/s/T\xFCr.tt", "/s/T\xC3\xBCr.tt"},
                    NameCase{"/d\xE9/h.def", "x", "/d\xE9/x.tt", "/d\xC3\xA9/x.tt"}));

TEST(BackgroundNameTest, FoundByTheWindows1252TextOfArtbaseAndShownAsFormed) {
    THARN_POSIX_ONLY("names as bytes on a disk that tells letter case apart");
    test::TempDir dir;
    std::filesystem::create_directory(dir / "rooms");
    test::WriteFileText(dir / "rooms" / "s\xC3\xA9jour.tt", "x");
    const std::string root = dir.Path().string() + "/";
    // ROOMS matches rooms despite its case, and the single byte E9 matches the UTF-8 pair C3 A9 on
    // disk.
    const BackgroundName found = FormBackgroundName(root + "hall.def", "ROOMS\\s\xE9jour");
    EXPECT_EQ(found.path, root + "rooms/s\xC3\xA9jour.tt");
    EXPECT_EQ(found.shown, root + "ROOMS/s\xC3\xA9jour.tt");
}

}  // namespace
}  // namespace tharn
