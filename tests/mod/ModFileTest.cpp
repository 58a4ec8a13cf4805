// SPDX-License-Identifier: MIT
// Mod packages as ZIP files: what is written reads back, and hostile ZIPs
// (made here with libzip) are refused before they cost what they promise.
#include "mod/ModFile.h"

#include <gtest/gtest.h>
#include <zip.h>

#include "mod/ModJson.h"

namespace tharn {
namespace {

using Bytes = std::vector<std::uint8_t>;

ModPackage OneEntry(std::int64_t new_size) {
    ModPackage package;
    package.name = "one";
    package.entries.push_back({"hall.tt", "ROOMS.HAG", 2, 10, 20, std::string(64, 'a'), new_size,
                               std::string(64, 'b'), "entries/00000.zst", false});
    return package;
}

// A ZIP of the given members, each deflated (as a ZIP tool would pack it).
Bytes Zip(const std::vector<std::pair<std::string, std::string>>& members) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_source_keep(buffer);
    for (const auto& [name, data] : members) {
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    }
    EXPECT_EQ(zip_close(archive), 0);
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    Bytes bytes(static_cast<std::size_t>(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
}

TEST(ModFileTest, ReadsBackThePackageAndItsMembers) {
    const ModPackage package = OneEntry(3);
    const Bytes file = ModFileBytes(package, {Bytes{1, 2, 3}});
    const Result<LoadedMod> read = ReadModBytes("one.thmod", file);
    ASSERT_TRUE(read.Ok()) << read.Reason();
    EXPECT_EQ(read.Value().path, "one.thmod");
    EXPECT_EQ(read.Value().package.name, "one");
    ASSERT_EQ(read.Value().package.entries.size(), 1u);
    EXPECT_EQ(read.Value().Member(0).Value(), (Bytes{1, 2, 3}));
}

TEST(ModFileTest, RefusesHostileZips) {
    const std::string json = ModJsonText(OneEntry(100));
    // 64 MiB of zeros deflate to about 64 KB: far more than a 100-byte
    // entry's member or mod.json may hold.
    const std::string bomb(64 << 20, '\0');
    const struct {
        std::string name;
        Bytes file;
        std::string reason;
    } cases[] = {
        {"no zip", Bytes{'P', 'K', 3, 4, 0, 0}, "is not a mod package (a ZIP file)"},
        {"no mod.json", Zip({{"entries/00000.zst", "x"}}), "member \"mod.json\" is missing"},
        {"missing member", Zip({{"mod.json", json}}), "member \"entries/00000.zst\" is missing"},
        {"climbing member", Zip({{"mod.json", json}, {"../evil", "x"}}), "member \"../evil\" has an unsafe name"},
        {"absolute member", Zip({{"mod.json", json}, {"/tmp/evil", "x"}}), "has an unsafe name"},
        {"member bomb", Zip({{"mod.json", json}, {"entries/00000.zst", bomb}}), "is larger than it may be"},
        {"mod.json bomb", Zip({{"mod.json", json + std::string(32 << 20, ' ')}}), "is larger than it may be"},
        // Parsed as a tree, mod.json takes some 25 times its size.
        {"mod.json over 1 MiB", Zip({{"mod.json", json + std::string((1 << 20) - json.size() + 1, ' ')}}),
         "member \"mod.json\" is larger than it may be (1048577 bytes, at most 1048576)"},
        {"broken json", Zip({{"mod.json", "{\"format\": 1, "}}), "mod.json is not JSON"},
    };
    for (const auto& one : cases) {
        const Result<LoadedMod> read = ReadModBytes("x.thmod", one.file);
        EXPECT_FALSE(read.Ok()) << one.name;
        EXPECT_NE(read.Reason().find(one.reason), std::string::npos) << one.name << ": " << read.Reason();
    }
}

}  // namespace
}  // namespace tharn
