// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "render/SceneMessages.h"
#include "render/TTLoader.h"
#include "scene/BackgroundName.h"
#include "scene/DEFParser.h"
#include "viewer/MinimizeName.h"

namespace tharn {
namespace {

int OnePixelPerByte(std::string_view text) { return static_cast<int>(text.size()); }

struct ShortenCase {
    const char* file_name;
    int limit;
    const char* caption;
};

void PrintTo(const ShortenCase& shorten, std::ostream* out) { *out << shorten.file_name << " within " << shorten.limit; }

class MinimizeNameTest : public testing::TestWithParam<ShortenCase> {};

TEST_P(MinimizeNameTest, UsesTheFirstFormThatFits) {
    const ShortenCase& shorten = GetParam();
    EXPECT_EQ(MinimizeName(shorten.file_name, shorten.limit, OnePixelPerByte), shorten.caption)
        << shorten.file_name << " within " << shorten.limit;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, MinimizeNameTest,
    testing::Values(ShortenCase{"/games/data/rooms/hall.def", 26, "/games/data/rooms/hall.def"},
                    ShortenCase{"/games/data/rooms/hall.def", 25, "/.../data/rooms/hall.def"},
                    ShortenCase{"/games/data/rooms/hall.def", 23, "/.../rooms/hall.def"},
                    ShortenCase{"/games/data/rooms/hall.def", 18, "/.../hall.def"},
                    ShortenCase{"/games/data/rooms/hall.def", 12, ".../hall.def"},
                    ShortenCase{"/games/data/rooms/hall.def", 11, "hall.def"},
                    ShortenCase{"/games/data/rooms/hall.def", 0, "hall.def"},
                    ShortenCase{"rooms/big/hall.def", 17, ".../big/hall.def"},
                    ShortenCase{"rooms/big/hall.def", 15, ".../hall.def"},
                    ShortenCase{"rooms/big/hall.def", 11, "hall.def"},
                    ShortenCase{"/hall.def", 8, "hall.def"},
                    ShortenCase{"hall.def", 1, "hall.def"},
                    ShortenCase{"/.a/b/c.def", 10, "/.../c.def"}));

TEST(ViewerMessagesTest, CodesOfParseDEFAndLoadTTBecomeTheirBoxes) {
    EXPECT_EQ(ParseDEFMessage(0, "/s/a.def"), "");
    EXPECT_EQ(ParseDEFMessage(DEF_E_OPEN, "/s/a.def"), "Could not open /s/a.def.");
    EXPECT_EQ(ParseDEFMessage(DEF_E_PARSE, "/s/a.def"), "Error parsing /s/a.def.");
    EXPECT_EQ(ParseDEFMessage(10, "/s/a.def"), "ParseDEF returned unknown error code 0x0000000A");
    EXPECT_EQ(ParseDEFMessage(-1, "x"), "ParseDEF returned unknown error code 0xFFFFFFFF");
    EXPECT_EQ(LoadTTMessage(0, "/s/a.tt"), "");
    EXPECT_EQ(LoadTTMessage(TT_E_OPEN, "/s/.tt"), "Could not open /s/.tt.");
    EXPECT_EQ(LoadTTMessage(TT_E_FORMAT, "/s/a.tt"), "/s/a.tt is not a valid TT file.");
    EXPECT_EQ(LoadTTMessage(TT_E_READ, "/s/a.tt"), "Error loading /s/a.tt.");
    EXPECT_EQ(LoadTTMessage(static_cast<std::int32_t>(0x80020004u), "x"),
              "LoadTT returned unknown error code 0x80020004");
    EXPECT_EQ(FillIn(kCouldNotWriteText, "/o/%s.def"), "Could not write to file /o/%s.def.");
}

struct NameCase {
    const char* scene_file;
    const char* artbase;
    const char* path;
    const char* shown;
};

void PrintTo(const NameCase& name, std::ostream* out) { *out << name.scene_file; }

class BackgroundNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(BackgroundNameTest, DirectoryOfTheSceneFileThenArtbaseThenTT) {
    const NameCase& name = GetParam();
    const BackgroundName formed = FormBackgroundName(name.scene_file, name.artbase);
    EXPECT_EQ(formed.path, name.path);
    EXPECT_EQ(formed.shown, name.shown);
}

INSTANTIATE_TEST_SUITE_P(Names, BackgroundNameTest,
                         testing::Values(NameCase{"/scenes/hall.def", "rooms\\hall", "/scenes/rooms/hall.tt", "/scenes/rooms/hall.tt"},
                                         NameCase{"/scenes/hall.def", "", "/scenes/.tt", "/scenes/.tt"},
                                         NameCase{"hall.def", "rm101", "rm101.tt", "rm101.tt"},
                                         NameCase{"/a\\b/c:d.def", "x", "/a\\b/x.tt", "/a\\b/x.tt"},
                                         NameCase{"/s/h.def", "T\xFCr", "/s/T\xFCr.tt", "/s/T\xC3\xBCr.tt"}));

}  // namespace
}  // namespace tharn
