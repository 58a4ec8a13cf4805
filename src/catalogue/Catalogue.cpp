// SPDX-License-Identifier: MIT
#include "catalogue/Catalogue.h"

#include <algorithm>
#include <limits>

#include "common/PathNames.h"
#include "common/CheckedError.h"
#include "common/DirectorySearch.h"
#include "common/MemoryInput.h"
#include "common/PathSeparators.h"
#include "common/Platform.h"
#include "common/SliceInput.h"
#include "formats/HashFile.h"

namespace tharn {

namespace {

// Builds a list of entries from a hash file and opens each of them as an Input. OpenIn first reads
// the archive records into a table, opens those archives, then goes back over the entry records,
// since judging an entry needs its archive open. A missing archive or a bad range does not stop
// the reading; it is kept as the entry's unavailable text, which OpenEntry later gives as its
// refusal. Overlays replace what OpenEntry reads but keep the entry as it was, so that their maker
// can still get the archive's own bytes.
constexpr const char* kHashFileTooShort = "Error reading hash file";
constexpr const char* kNoSuchEntry = "no such entry";

// Both separators count: "MAPS\A.TT" gives "A.TT", and a name ending in a separator gives an empty
// component.
std::string_view LastComponent(std::string_view name) {
    const std::size_t separator = name.find_last_of("/\\");
    return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

struct ArchiveSlot {
    std::shared_ptr<FileInput> file;
    std::string failure;  // why file is null
};

// Opens the archives that the table names, each beside the hash file.
std::vector<ArchiveSlot> OpenArchives(const TArchiveTable& table, const std::string& folder) {
    // A slot is made for every number, failed ones too, so that a slot's index stays the archive
    // number that entries refer to.
    std::vector<ArchiveSlot> slots(table.size());
    for (std::size_t number = 0; number < table.size(); ++number) {
        if (table[number].empty()) {
            slots[number].failure = "the hash file names no archive #" + std::to_string(number);
            continue;
        }
        const ResolvedName resolved = ResolveGameName(folder + table[number]);
        Result<std::unique_ptr<FileInput>> file = FileInput::OpenWithReason(resolved.path);
        if (!file) {
            slots[number].failure = resolved.shown + ": " + file.Reason();
            continue;
        }
        slots[number].file = std::move(file).Value();
    }
    return slots;
}

// The kind of an entry whose name tells nothing. Only a scene is taken from
// its content: pictures are listed, previewed and exported by their names
// alone, so an entry of another name stays one of no kind.
GameFileKind SniffKind(Input& archive, const CatalogueEntry& entry) {
    SliceInput slice(archive, static_cast<std::uint64_t>(entry.offset), static_cast<std::uint64_t>(entry.size));
    return KindOfContent(slice) == GameFileKind::kScene ? GameFileKind::kScene : GameFileKind::kOther;
}

// Turns one used record into an entry. An entry that cannot be read is still returned, with its
// reason in unavailable, so that it can be listed.
CatalogueEntry EntryOf(const HashEntrySlot& slot, std::size_t index, const TArchiveTable& table,
                       const std::vector<ArchiveSlot>& archives) {
    CatalogueEntry entry;
    entry.slot = index;
    entry.archive_number = slot.entry.Sct;
    if (slot.entry.Sct < table.size()) entry.archive_name = table[slot.entry.Sct];
    entry.stored_name = slot.entry.FileName.Text();
    entry.offset = slot.entry.FileOfs;
    entry.size = slot.entry.FileSize;
    entry.kind = KindOfName(entry.stored_name);
    // The order of these tests matters: the number must be in range before it indexes archives,
    // the file must be there, and offset and size must not be negative before SniffKind casts them
    // to unsigned. Only an entry that passes all three and has no kind by its name has its content
    // read.
    if (slot.entry.Sct >= archives.size()) {
        entry.unavailable = "archive #" + std::to_string(slot.entry.Sct) + " has no slot (0 to 9)";
    } else if (archives[slot.entry.Sct].file == nullptr) {
        entry.unavailable = archives[slot.entry.Sct].failure;
    } else if (entry.offset < 0 || entry.size < 0) {
        entry.unavailable = "its offset or size is negative";
    } else if (entry.kind == GameFileKind::kOther) {
        entry.kind = SniffKind(*archives[slot.entry.Sct].file, entry);
    }
    return entry;
}

}  // namespace

std::string CatalogueEntry::ShownName() const { return archive_name + ":" + stored_name; }

Result<Catalogue> Catalogue::Open(const std::string& hash_file) { return OpenIn(hash_file, FolderPart(hash_file)); }

Result<Catalogue> Catalogue::Open(const std::string& hash_file, const std::string& archive_folder) {
    std::string folder = archive_folder;
    // "hags" becomes "hags/", while "hags/" stays as it is. An empty folder must stay empty,
    // because a lone "/" would mean the root and not the current folder.
    if (!folder.empty() && LastSeparator(folder) != folder.size() - 1) folder += '/';
    return OpenIn(hash_file, folder);
}

Result<Catalogue> Catalogue::OpenIn(const std::string& hash_file, const std::string& archive_prefix) {
    Result<std::unique_ptr<FileInput>> opened = FileInput::OpenWithReason(hash_file);
    if (!opened) return Refusal{opened.Reason(), hash_file};
    std::unique_ptr<FileInput> file = std::move(opened).Value();

    HashFileReader reader(*file);
    reader.ReadEntryCount();
    if (!reader.FindHAGIndexes()) return Refusal{kHashFileTooShort, hash_file};
    TArchiveTable table;
    while (std::optional<THAGIndex> index = reader.NextHAGIndex()) StoreArchiveName(table, *index);

    Catalogue catalogue;
    catalogue.hash_file_ = hash_file;
    catalogue.archive_folder_ = archive_prefix;
    // Opened before the entry loop because EntryOf may read an entry's first bytes to find its
    // kind.
    std::vector<ArchiveSlot> archives = OpenArchives(table, archive_prefix);
    // FindHAGIndexes made sure that the file holds every entry record, so
    // the count is bounded by the file's size.
    const std::int32_t count = reader.RestartEntries();
    for (std::int32_t index = 0; index < count; ++index) {
        const HashEntrySlot slot = reader.NextEntry();
        // The record has been read by now, so skipping it keeps the reader in step. Positions in
        // entries_ and slot numbers part here: with slots 0 and 2 used and 1 empty,
        // entries_[1].slot is 2. OpenEntry, Find and OverlayEntry work with positions in entries_.
        if (slot.entry.Used == 0) continue;
        catalogue.entries_.push_back(EntryOf(slot, static_cast<std::size_t>(index), table, archives));
    }
    file->Close();
    // Null files are moved in as well; leaving them out would shift the archive numbers after
    // them.
    for (ArchiveSlot& archive : archives) catalogue.archives_.push_back(std::move(archive.file));
    return catalogue;
}

namespace {

// The entry's bytes, read straight from the archive at their offsets, with
// a buffer of its own: entries of one archive may be read at the same time
// on several threads, which the archive's own buffered cursor would not
// allow. Where the entry reaches beyond the archive's end, it ends there
// too. It keeps the archive open; the catalogue never closes its archives.
class EntryInput final : public Input {
public:
    // The casts need an offset and size that are not negative. OpenEntry sees to that by building
    // this only for entries that are Available, as EntryOf marks negative ones.
    EntryInput(std::shared_ptr<FileInput> archive, const CatalogueEntry& entry)
        : Input(entry.ShownName()),
          archive_(std::move(archive)),
          offset_(static_cast<std::uint64_t>(entry.offset)),
          size_(static_cast<std::uint64_t>(entry.size)) {}

protected:
    std::size_t DeviceRead(std::uint64_t offset, std::uint8_t* destination, std::size_t capacity) override {
        // The second test keeps offset_ + offset within signed 64 bits. Its subtraction cannot
        // wrap, since offset is below size_ by then and size_ came from a signed number.
        if (offset >= size_ || offset_ > kLastSeekable - offset) return 0;
        // Stops the read at the entry's end, before the next entry's bytes: with size 100, offset
        // 90 and capacity 64, 10 bytes are wanted.
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, size_ - offset));
        std::size_t done = 0;
        if (int error = platform::ReadAt(archive_->SystemHandle(), offset_ + offset, destination, wanted, done))
            throw CheckedError(archive_->Name(), SystemReason(error));
        return done;
    }
    std::uint64_t DeviceSize() override {
        const std::uint64_t archive_size = archive_->Size();
        // Must come before the subtraction below, which would wrap for an entry that starts past
        // the end. An entry of 200 bytes at 900 in an archive of 1000 has size 100.
        if (offset_ >= archive_size) return 0;
        return std::min(size_, archive_size - offset_);
    }

private:
    // Positions are signed 64-bit numbers; no entry is read beyond them.
    static constexpr std::uint64_t kLastSeekable = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

    std::shared_ptr<FileInput> archive_;
    std::uint64_t offset_;
    std::uint64_t size_;
};

// Overlaid bytes, shared with the catalogue.
class OverlayInput final : public Input {
public:
    OverlayInput(std::string name, std::shared_ptr<const std::vector<std::uint8_t>> bytes)
        : Input(std::move(name)), bytes_(std::move(bytes)) {}

protected:
    std::size_t DeviceRead(std::uint64_t offset, std::uint8_t* destination, std::size_t capacity) override {
        if (offset >= bytes_->size()) return 0;
        const std::size_t count = std::min<std::size_t>(capacity, static_cast<std::size_t>(bytes_->size() - offset));
        std::copy_n(bytes_->data() + offset, count, destination);
        return count;
    }
    std::uint64_t DeviceSize() override { return bytes_->size(); }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
};

}  // namespace

// Wraps fixed bytes as a maker that ignores its input, so that both kinds of overlay take the same
// path through OpenEntry. Null bytes leave the entry as it is.
void Catalogue::OverlayEntry(std::size_t index, std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
    if (!bytes) return;
    // Taken before the capture below moves bytes away.
    const auto size = static_cast<std::int64_t>(bytes->size());
    OverlayEntry(index, size, [bytes = std::move(bytes)](Input&) {
        return Result<std::shared_ptr<const std::vector<std::uint8_t>>>(bytes);
    });
}

void Catalogue::OverlayEntry(std::size_t index, std::int64_t size, OverlayMaker make) {
    if (index >= entries_.size() || !make) return;
    CatalogueEntry& entry = entries_[index];
    const auto earlier = overlay_.find(index);
    // When an entry is overlaid again, the original comes from the earlier overlay, since entry
    // itself already has the changed size and a cleared reason. The new maker therefore starts
    // from the archive's data and not from the earlier overlay's; makers do not stack.
    Overlay overlay{earlier != overlay_.end() ? earlier->second.original : entry, std::move(make)};
    entry.size = size;
    entry.changed_by_mod = true;
    // Makes the entry Available even where its archive is missing; the reason lives on in the
    // overlay's original, which OpenEntry looks at.
    entry.unavailable.clear();
    overlay_[index] = std::move(overlay);
}

Result<std::unique_ptr<Input>> Catalogue::OpenEntry(std::size_t index) const {
    if (index >= entries_.size()) return Refusal{kNoSuchEntry};
    const CatalogueEntry& entry = entries_[index];
    if (auto overlaid = overlay_.find(index); overlaid != overlay_.end()) {
        const Overlay& overlay = overlaid->second;
        Result<std::shared_ptr<const std::vector<std::uint8_t>>> bytes = Refusal{overlay.original.unavailable};
        if (overlay.original.Available()) {
            // Lives only for this block, so the maker has to finish with it before returning.
            EntryInput original(archives_[static_cast<std::size_t>(overlay.original.archive_number)], overlay.original);
            bytes = overlay.make(original);
        } else {
            // Bytes that need none of the archive's (held ones) are still shown.
            MemoryInput nothing(entry.ShownName(), {});
            bytes = overlay.make(nothing);
        }
        if (!bytes) return bytes.Refused();
        return std::unique_ptr<Input>(std::make_unique<OverlayInput>(entry.ShownName(), std::move(bytes).Value()));
    }
    if (!entry.Available()) return Refusal{entry.unavailable};
    return std::unique_ptr<Input>(
        std::make_unique<EntryInput>(archives_[static_cast<std::size_t>(entry.archive_number)], entry));
}

// Two full passes, so that a whole match late in the table wins over a last component that matches
// earlier. Asked for "A.TT" with "OLD\A.TT" before "A.TT", it gives the second.
std::optional<std::size_t> Catalogue::Find(std::string_view name) const {
    for (std::size_t index = 0; index < entries_.size(); ++index)
        if (NamesEqualIgnoringCase(entries_[index].stored_name, name)) return index;
    const std::string_view last = LastComponent(name);
    for (std::size_t index = 0; index < entries_.size(); ++index)
        if (NamesEqualIgnoringCase(LastComponent(entries_[index].stored_name), last)) return index;
    return std::nullopt;
}

namespace {

// Names equal regardless of ASCII case, '/' and '\\' alike.
bool PathsEqualIgnoringCase(std::string_view a, std::string_view b) {
    std::string left(a), right(b);
    std::replace(left.begin(), left.end(), '\\', '/');
    std::replace(right.begin(), right.end(), '\\', '/');
    return NamesEqualIgnoringCase(left, right);
}

}  // namespace

std::optional<std::size_t> Catalogue::FindNamed(std::string_view name) const {
    for (std::size_t index = 0; index < entries_.size(); ++index)
        if (PathsEqualIgnoringCase(entries_[index].stored_name, name)) return index;
    // A name with a folder in it gets no second try, so "X/A.TT" never falls back to an A.TT of
    // another folder.
    if (LastComponent(name) != name) return std::nullopt;
    std::optional<std::size_t> found;
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        if (!NamesEqualIgnoringCase(LastComponent(entries_[index].stored_name), name)) continue;
        // A second match makes the name ambiguous, and none is chosen.
        if (found) return std::nullopt;
        found = index;
    }
    return found;
}

}  // namespace tharn
