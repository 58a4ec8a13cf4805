// SPDX-License-Identifier: MIT
#include "mod/ModFile.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>

#include <zip.h>
#include <zstd.h>

#include "common/CheckedError.h"
#include "common/CountedNoun.h"
#include "common/FileInput.h"
#include "mod/ModJson.h"
#include "mod/ModLimits.h"

namespace tharn {

namespace {

// Opens mod packages through libzip, from a file or from memory, and writes them. Both ways of
// reading make a zip source and meet in OpenPackage, which hands the archive to a ModMembers;
// ReadArchive then checks names, mod.json and each entry's member before a LoadedMod is given out.
// Member bytes are not kept: LoadedMod::Member inflates them again on demand, under the lock of
// the ModMembers that copies of the mod share. ModFileBytes goes the other way and assembles a
// package in memory.
constexpr const char* kJsonMember = "mod.json";

// Discarding closes the archive without writing anything back and releases the source it reads
// from.
struct CloseArchive {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct CloseMember {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipArchive = std::unique_ptr<zip_t, CloseArchive>;

// Reads a member part by part into sink, at most limit bytes of it: one
// that gives more is refused, whatever its header claimed (a ZIP bomb stops
// here).
Result<void> ScanMember(zip_t* archive, const std::string& member, std::uint64_t limit,
                        const std::function<void(const std::uint8_t*, std::size_t)>& sink) {
    // Names are compared as the raw bytes stored in the ZIP, the same form in which ReadArchive
    // checks them, so the name checked is the name found.
    const zip_int64_t index = zip_name_locate(archive, member.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) return Refusal{"member \"" + member + "\" is missing"};
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        return Refusal{"member \"" + member + "\": " + zip_strerror(archive)};
    // The size in the header only allows an early refusal. It may be absent or wrong, so the count
    // kept while reading is what enforces the limit.
    if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > limit)
        return Refusal{"member \"" + member + "\" is larger than it may be (" + Counted(stat.size, "byte", "bytes") +
                       ", at most " + std::to_string(limit) + ")"};
    std::unique_ptr<zip_file_t, CloseMember> file(zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0));
    if (!file) return Refusal{"member \"" + member + "\" cannot be read: " + zip_strerror(archive)};
    constexpr std::size_t kStep = 64 * 1024;
    std::vector<std::uint8_t> part(kStep);
    std::uint64_t total = 0;
    while (true) {
        const zip_int64_t got = zip_fread(file.get(), part.data(), kStep);
        if (got < 0) return Refusal{"member \"" + member + "\" cannot be read: " + zip_file_strerror(file.get())};
        if (got == 0) break;
        total += static_cast<std::uint64_t>(got);
        // Checked before the sink is called, so the sink never gets more than limit bytes. With a
        // limit of 100000, a first part of 65536 passes; a second of the same size makes 131072
        // and is refused unseen. A total equal to the limit is accepted.
        if (total > limit) return Refusal{"member \"" + member + "\" inflates past " + std::to_string(limit) + " bytes"};
        sink(part.data(), static_cast<std::size_t>(got));
    }
    return {};
}

// The bytes of a member, at most limit of them.
Result<std::vector<std::uint8_t>> ReadMember(zip_t* archive, const std::string& member, std::uint64_t limit) {
    std::vector<std::uint8_t> bytes;
    const Result<void> read = ScanMember(archive, member, limit, [&bytes](const std::uint8_t* data, std::size_t size) {
        bytes.insert(bytes.end(), data, data + size);
    });
    // What was gathered before a failure is dropped; a caller gets the whole member or a refusal.
    if (!read) return read.Refused();
    return bytes;
}

// The most bytes the member of an entry may hold.
std::uint64_t MemberLimit(const ModEntry& entry) { return ZSTD_compressBound(static_cast<std::size_t>(entry.new_size)); }

// A ZIP source over a file the platform layer opened: libzip reads the
// package through it part by part, so the file is never held whole.
struct InputZipSource {
    std::unique_ptr<FileInput> input;
    std::uint64_t size = 0;
    // The place is kept here rather than left to the file, as each read seeks to it first.
    std::uint64_t position = 0;
    zip_error_t error{};
};

// Notes the error and gives the -1 by which libzip knows a command failed; libzip then fetches the
// details with ZIP_SOURCE_ERROR.
zip_int64_t Fail(InputZipSource& source, int code) {
    zip_error_set(&source.error, code, 0);
    return -1;
}

// libzip drives the source through this one callback; what data and length mean depends on the
// command.
zip_int64_t ReadInputSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* source = static_cast<InputZipSource*>(state);
    switch (command) {
        case ZIP_SOURCE_OPEN: source->position = 0; return 0;
        case ZIP_SOURCE_CLOSE: return 0;
        case ZIP_SOURCE_READ: {
            // Reads are cut at the end of the file: with size 100 and position 90, a request for
            // 64 gives 10, and the next gives 0, which libzip takes as the end. The subtraction
            // cannot wrap, as position never passes size.
            const std::uint64_t count = std::min<std::uint64_t>(length, source->size - source->position);
            try {
                source->input->Seek(static_cast<std::int64_t>(source->position));
                source->input->ReadExact(data, static_cast<std::size_t>(count));
            } catch (const CheckedError&) {
                return Fail(*source, ZIP_ER_READ);
            }
            source->position += count;
            return static_cast<zip_int64_t>(count);
        }
        case ZIP_SOURCE_SEEK: {
            // The helper works out the target from the offset and origin in data and refuses one
            // outside the file. It fills in the error itself, so a plain -1 is enough.
            const zip_int64_t at = zip_source_seek_compute_offset(source->position, source->size, data, length, &source->error);
            if (at < 0) return -1;
            source->position = static_cast<std::uint64_t>(at);
            return 0;
        }
        case ZIP_SOURCE_TELL: return static_cast<zip_int64_t>(source->position);
        case ZIP_SOURCE_STAT: {
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->size = source->size;
            // Only fields whose bit is set in valid are believed, and the size is the one fact
            // known here.
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&source->error, data, length);
        case ZIP_SOURCE_FREE:
            zip_error_fini(&source->error);
            // The source owns its state, so it ends here; nothing may use the pointer after this
            // command.
            delete source;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // The list must name each command handled above and end with -1. Seek and tell matter
            // because a ZIP's directory lies at its end.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                                  ZIP_SOURCE_SUPPORTS, -1);
        default: return Fail(*source, ZIP_ER_OPNOTSUPP);
    }
}

}  // namespace

// The opened package, shared by the copies of its LoadedMod; libzip's
// archive is read by one thread at a time.
class ModMembers {
public:
    // Takes over the archive, which is discarded when the last LoadedMod sharing it goes.
    ModMembers(std::shared_ptr<const std::vector<std::uint8_t>> bytes, zip_t* archive)
        : bytes_(std::move(bytes)), archive_(archive) {}

    // Takes no lock: ReadArchive uses it while the package is being opened, before any LoadedMod
    // holds these members.
    zip_t* Archive() { return archive_.get(); }
    Result<std::vector<std::uint8_t>> Read(const std::string& member, std::uint64_t limit) {
        // Held for the whole read, from finding the member to its last part, as all of it works on
        // the one archive.
        const std::lock_guard<std::mutex> lock(mutex_);
        return ReadMember(archive_.get(), member, limit);
    }

private:
    std::mutex mutex_;
    // What a package in memory is read from; it outlives the archive.
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    // Must stay declared after bytes_: members are destroyed in reverse order, so the archive goes
    // before the bytes it reads.
    ZipArchive archive_;
};

Result<std::vector<std::uint8_t>> LoadedMod::Member(std::size_t index) const {
    // An index past the entries throws std::out_of_range. The limit below is the one used when the
    // package was opened.
    const ModEntry& entry = package.entries.at(index);
    return members->Read(entry.data, MemberLimit(entry));
}

namespace {

Result<LoadedMod> ReadArchive(const std::string& name, std::shared_ptr<ModMembers> members) {
    zip_t* archive = members->Archive();
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // The one extra member is mod.json itself.
    if (count < 0 || static_cast<std::uint64_t>(count) > ModLimits::kMaxEntries + 1)
        return Refusal{"holds more members than a mod can have"};
    for (zip_int64_t index = 0; index < count; ++index) {
        const char* member = zip_get_name(archive, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW);
        if (member == nullptr) return Refusal{"a member has no name"};
        // Holds for each member, including those that no entry names.
        if (!IsSafeMemberName(member)) return Refusal{"member \"" + std::string(member) + "\" has an unsafe name"};
    }
    Result<std::vector<std::uint8_t>> json_bytes = ReadMember(archive, kJsonMember, ModLimits::kMaxJsonBytes);
    if (!json_bytes) return Refusal{json_bytes.Reason()};
    const std::vector<std::uint8_t>& text = json_bytes.Value();
    // The parser is given a view into json_bytes, with no copy made.
    Result<ModPackage> package = ParseModJson(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    if (!package) return Refusal{package.Reason()};

    LoadedMod mod;
    mod.path = name;
    mod.package = std::move(package).Value();
    // Each member is read through once, to refuse a package whose member
    // is missing or inflates past its entry's need before anything is done;
    // its bytes are read again when their entry's turn comes.
    for (const ModEntry& entry : mod.package.entries) {
        // mod.json has its own reader and limit, and may not double as an entry's data.
        if (entry.data == kJsonMember) return Refusal{"entry " + entry.name + ": its data are mod.json"};
        // The sink throws the data away: the scan only proves that the member is there, inflates
        // and keeps to its limit.
        const Result<void> member = ScanMember(archive, entry.data, MemberLimit(entry), [](const std::uint8_t*, std::size_t) {});
        if (!member) return Refusal{member.Reason()};
    }
    // On the earlier returns members is still held here, so a refused package is closed on the way
    // out.
    mod.members = std::move(members);
    return mod;
}

// The package read through source, which it takes.
Result<LoadedMod> OpenPackage(const std::string& name, zip_source_t* source,
                              std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr) {
        // A failed open leaves the source with the caller, so it is freed here; after a successful
        // one the archive owns it.
        zip_source_free(source);
        // The text is copied into a string first, as it may belong to the error that is cleared
        // next.
        std::string reason = std::string("is not a mod package (a ZIP file): ") + zip_error_strerror(&error);
        zip_error_fini(&error);
        return Refusal{reason};
    }
    zip_error_fini(&error);
    return ReadArchive(name, std::make_shared<ModMembers>(std::move(bytes), archive));
}

}  // namespace

Result<LoadedMod> ReadModBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() > ModLimits::kMaxPackageBytes) return Refusal{"is larger than 1 GiB"};
    // The zip source only points at its bytes, and members are read long after this call, so the
    // package keeps a copy of its own.
    auto kept = std::make_shared<const std::vector<std::uint8_t>>(bytes);
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, which belongs to kept.
    zip_source_t* source = zip_source_buffer_create(kept->data(), kept->size(), 0, &error);
    zip_error_fini(&error);
    if (source == nullptr) throw CheckedError(name, "out of memory");
    // Moving the shared pointer leaves the bytes where they are, so the source's pointer into them
    // stays good.
    return OpenPackage(name, source, std::move(kept));
}

Result<LoadedMod> ReadModFile(const std::string& path) {
    Result<std::unique_ptr<FileInput>> opened = FileInput::OpenWithReason(path);
    // A file that cannot be opened throws, while one that opens but is no fit package is refused.
    if (!opened) throw CheckedError(path, "cannot open: " + opened.Reason());
    auto state = std::make_unique<InputZipSource>();
    state->input = std::move(opened).Value();
    state->size = state->input->Size();
    // Tested before any libzip object is made, so there is nothing to undo on return.
    if (state->size > ModLimits::kMaxPackageBytes) return Refusal{"is larger than 1 GiB"};
    zip_error_init(&state->error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_function_create(ReadInputSource, state.get(), &error);
    zip_error_fini(&error);
    if (source == nullptr) {
        // The state still belongs to the unique_ptr here, which deletes it; only the error inside
        // needs clearing by hand.
        zip_error_fini(&state->error);
        throw CheckedError(path, "out of memory");
    }
    state.release();  // the source frees it
    // No bytes are passed, as the source owns the open file it reads from.
    return OpenPackage(path, source, nullptr);
}

// Takes one member per entry in the same order: members[i] is written under the name in
// entries[i].data, so members must be at least as long as entries.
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
    // Closing or discarding the archive gives up its hold on the buffer. This extra hold keeps the
    // finished bytes readable afterwards, and each way out below must free it once.
    zip_source_keep(buffer);
    // libzip does not copy what it is given to add, so json and members must stay alive and
    // unchanged until zip_close has run.
    const std::string json = ModJsonText(package);
    auto add = [&](const std::string& member, const void* data, std::size_t size, bool store) {
        zip_source_t* source = zip_source_buffer(archive, data, size, 0);
        const zip_int64_t index = source == nullptr ? -1 : zip_file_add(archive, member.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A source passes to the archive only when the add succeeds, so after a failure it is
            // freed here; freeing a null one does nothing.
            zip_source_free(source);
            // Copied before the discard, since the text belongs to the archive.
            const std::string reason = zip_strerror(archive);
            zip_discard(archive);
            zip_source_free(buffer);
            throw CheckedError("mod package", reason);
        }
        // A fixed time, so that the same mod makes the same bytes.
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), 946684800, 0);
        // Entry data go in uncompressed, while mod.json keeps libzip's default compression.
        if (store) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    };
    add(kJsonMember, json.data(), json.size(), false);
    for (std::size_t i = 0; i < package.entries.size(); ++i)
        add(package.entries[i].data, members[i].data(), members[i].size(), true);
    // The writing happens here, not in add. If it fails the archive is still open and has to be
    // discarded.
    if (zip_close(archive) != 0) {
        const std::string reason = zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(buffer);
        throw CheckedError("mod package", reason);
    }
    std::vector<std::uint8_t> bytes;
    if (zip_source_open(buffer) == 0) {
        // The length is found by seeking to the end and asking for the position, then going back
        // to the start to read.
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
        const zip_int64_t got = bytes.empty() ? 0 : zip_source_read(buffer, bytes.data(), bytes.size());
        zip_source_close(buffer);
        // A short or failed read empties the result, so it ends in the same throw as a buffer that
        // would not open.
        if (got != static_cast<zip_int64_t>(bytes.size())) bytes.clear();
    }
    zip_source_free(buffer);
    // A finished package holds at least mod.json and so is never empty, which lets an empty result
    // stand for failure.
    if (bytes.empty()) throw CheckedError("mod package", "cannot be assembled in memory");
    return bytes;
}

}  // namespace tharn
