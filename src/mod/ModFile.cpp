// SPDX-License-Identifier: MIT
#include "mod/ModFile.h"

#include <memory>

#include <zip.h>
#include <zstd.h>

#include "common/CheckedError.h"
#include "common/CountedNoun.h"
#include "common/FileInput.h"
#include "mod/ModJson.h"
#include "mod/ModLimits.h"

namespace tharn {

namespace {

constexpr const char* kJsonMember = "mod.json";

struct CloseArchive {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct CloseMember {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipArchive = std::unique_ptr<zip_t, CloseArchive>;

// The bytes of a member, at most limit of them: one that gives more is
// refused, whatever its header claimed (a ZIP bomb stops here).
Result<std::vector<std::uint8_t>> ReadMember(zip_t* archive, const std::string& member, std::uint64_t limit) {
    const zip_int64_t index = zip_name_locate(archive, member.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) return Refusal{"member \"" + member + "\" is missing"};
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        return Refusal{"member \"" + member + "\": " + zip_strerror(archive)};
    if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > limit)
        return Refusal{"member \"" + member + "\" is larger than it may be (" + Counted(stat.size, "byte", "bytes") +
                       ", at most " + std::to_string(limit) + ")"};
    std::unique_ptr<zip_file_t, CloseMember> file(zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0));
    if (!file) return Refusal{"member \"" + member + "\" cannot be read: " + zip_strerror(archive)};
    std::vector<std::uint8_t> bytes;
    constexpr std::size_t kStep = 64 * 1024;
    while (true) {
        const std::size_t before = bytes.size();
        bytes.resize(before + kStep);
        const zip_int64_t got = zip_fread(file.get(), bytes.data() + before, kStep);
        if (got < 0) return Refusal{"member \"" + member + "\" cannot be read: " + zip_file_strerror(file.get())};
        bytes.resize(before + static_cast<std::size_t>(got));
        if (got == 0) break;
        if (bytes.size() > limit)
            return Refusal{"member \"" + member + "\" inflates past " + std::to_string(limit) + " bytes"};
    }
    return bytes;
}

Result<LoadedMod> ReadArchive(const std::string& name, zip_t* archive) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > ModLimits::kMaxEntries + 1)
        return Refusal{"holds more members than a mod can have"};
    for (zip_int64_t index = 0; index < count; ++index) {
        const char* member = zip_get_name(archive, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW);
        if (member == nullptr) return Refusal{"a member has no name"};
        if (!IsSafeMemberName(member)) return Refusal{"member \"" + std::string(member) + "\" has an unsafe name"};
    }
    Result<std::vector<std::uint8_t>> json_bytes = ReadMember(archive, kJsonMember, ModLimits::kMaxJsonBytes);
    if (!json_bytes) return Refusal{json_bytes.Reason()};
    const std::vector<std::uint8_t>& text = json_bytes.Value();
    Result<ModPackage> package = ParseModJson(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    if (!package) return Refusal{package.Reason()};

    LoadedMod mod;
    mod.path = name;
    mod.package = std::move(package).Value();
    for (const ModEntry& entry : mod.package.entries) {
        if (entry.data == kJsonMember) return Refusal{"entry " + entry.name + ": its data are mod.json"};
        const std::uint64_t limit = ZSTD_compressBound(static_cast<std::size_t>(entry.new_size));
        Result<std::vector<std::uint8_t>> member = ReadMember(archive, entry.data, limit);
        if (!member) return Refusal{member.Reason()};
        mod.members.push_back(std::move(member).Value());
    }
    return mod;
}

}  // namespace

Result<LoadedMod> ReadModBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() > ModLimits::kMaxPackageBytes) return Refusal{"is larger than 1 GiB"};
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        throw CheckedError(name, "out of memory");
    }
    ZipArchive archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        zip_source_free(source);
        std::string reason = std::string("is not a mod package (a ZIP file): ") + zip_error_strerror(&error);
        zip_error_fini(&error);
        return Refusal{reason};
    }
    zip_error_fini(&error);
    return ReadArchive(name, archive.get());
}

Result<LoadedMod> ReadModFile(const std::string& path) {
    Result<std::unique_ptr<FileInput>> opened = FileInput::OpenWithReason(path);
    if (!opened) throw CheckedError(path, "cannot open: " + opened.Reason());
    std::unique_ptr<FileInput> file = std::move(opened).Value();
    const std::uint64_t size = file->Size();
    if (size > ModLimits::kMaxPackageBytes) return Refusal{"is larger than 1 GiB"};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file->ReadExact(bytes.data(), bytes.size());
    return ReadModBytes(path, bytes);
}

std::vector<std::uint8_t> ModFileBytes(const ModPackage& package, const std::vector<std::vector<std::uint8_t>>& members) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer == nullptr) throw CheckedError("mod package", "out of memory");
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        zip_source_free(buffer);
        throw CheckedError("mod package", zip_error_strerror(&error));
    }
    zip_error_fini(&error);
    zip_source_keep(buffer);
    const std::string json = ModJsonText(package);
    auto add = [&](const std::string& member, const void* data, std::size_t size, bool store) {
        zip_source_t* source = zip_source_buffer(archive, data, size, 0);
        const zip_int64_t index = source == nullptr ? -1 : zip_file_add(archive, member.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            const std::string reason = zip_strerror(archive);
            zip_discard(archive);
            zip_source_free(buffer);
            throw CheckedError("mod package", reason);
        }
        // A fixed time, so that the same mod makes the same bytes.
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), 946684800, 0);
        if (store) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    };
    add(kJsonMember, json.data(), json.size(), false);
    for (std::size_t i = 0; i < package.entries.size(); ++i)
        add(package.entries[i].data, members[i].data(), members[i].size(), true);
    if (zip_close(archive) != 0) {
        const std::string reason = zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(buffer);
        throw CheckedError("mod package", reason);
    }
    std::vector<std::uint8_t> bytes;
    if (zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
        const zip_int64_t got = bytes.empty() ? 0 : zip_source_read(buffer, bytes.data(), bytes.size());
        zip_source_close(buffer);
        if (got != static_cast<zip_int64_t>(bytes.size())) bytes.clear();
    }
    zip_source_free(buffer);
    if (bytes.empty()) throw CheckedError("mod package", "cannot be assembled in memory");
    return bytes;
}

}  // namespace tharn
