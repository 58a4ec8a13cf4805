// SPDX-License-Identifier: MIT
#include "mod/ModTargets.h"

#include "common/DirectorySearch.h"
#include "common/Windows1252.h"
#include "mod/EntryDelta.h"
#include "mod/Sha256.h"

namespace tharn {

// The archive is looked for first, on its own, so that the refusal can tell an unknown archive
// from a known one without the entry. The second pass goes over the slots in order and needs both
// names to match.
Result<std::size_t> FindModSlot(const HagSet& set, const ModEntry& entry) {
    bool archive_known = false;
    std::optional<std::size_t> found;
    for (std::uint8_t number = 0; number < set.archives.size(); ++number) {
        const std::optional<std::string> archive = set.ArchiveName(number);
        if (archive && NamesEqualIgnoringCase(Windows1252ToUtf8(*archive), entry.archive)) archive_known = true;
    }
    if (!archive_known) return Refusal{"the game has no archive " + entry.archive};
    for (std::size_t slot = 0; slot < set.slots.size(); ++slot) {
        const THashEntry& candidate = set.slots[slot].entry;
        if (candidate.Used == 0 || !NamesEqualIgnoringCase(EntryNameText(candidate), entry.name)) continue;
        const std::optional<std::string> archive = set.ArchiveName(candidate.Sct);
        if (!archive || !NamesEqualIgnoringCase(Windows1252ToUtf8(*archive), entry.archive)) continue;
        // The mod's own slot ends the search at once. With matches in slots 3 and 7, an entry that
        // names slot 7 gives 7, while one that names slot 9 gives 3, the first found.
        if (static_cast<std::int64_t>(slot) == entry.slot) return slot;
        if (!found) found = slot;
    }
    if (!found) return Refusal{"the game has no such entry in " + entry.archive};
    return *found;
}

Result<std::vector<std::uint8_t>> ReadArchiveRange(SetArchives& archives, std::uint8_t number, std::int64_t offset,
                                                   std::int64_t size) {
    const Result<FileInput*> opened = archives.Open(number);
    if (!opened) return opened.Refused();
    FileInput* archive = opened.Value();
    const std::uint64_t archive_size = archive->Size();
    // Negative values are refused before the casts, which would turn -1 into a huge unsigned
    // number. Two non-negative 64-bit signed values cannot overflow an unsigned sum, so the
    // comparison with the archive's size holds for large offsets too. A range that ends exactly at
    // the archive's end is allowed.
    if (offset < 0 || size < 0 || static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(size) > archive_size)
        return Refusal{"its data reach outside " + archives.LabelOf(number)};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    archive->Seek(offset);
    archive->ReadExact(bytes.data(), bytes.size());
    return bytes;
}

bool BytesAre(const std::vector<std::uint8_t>& bytes, std::int64_t size, const std::string& sha256) {
    // The sizes are compared first, so bytes of another length are turned down without being
    // hashed.
    return static_cast<std::int64_t>(bytes.size()) == size && Sha256Hex(bytes) == sha256;
}

Result<std::vector<std::uint8_t>> NewBytesOf(const LoadedMod& mod, std::size_t index,
                                             const std::vector<std::uint8_t>& old_bytes) {
    const ModEntry& entry = mod.package.entries[index];
    const Result<std::vector<std::uint8_t>> member = mod.Member(index);
    if (!member) return Refusal{"the mod's data for it are damaged: " + member.Reason()};
    Result<std::vector<std::uint8_t>> decoded =
        DecodeEntry(member.Value(), entry.delta, old_bytes, static_cast<std::uint64_t>(entry.new_size));
    if (!decoded) return Refusal{"the mod's data for it are damaged: " + decoded.Reason()};
    // That the data decoded is not enough: a delta laid on other old bytes could still give a
    // result, and the sum is what shows that it is the wrong one.
    if (Sha256Hex(decoded.Value()) != entry.new_sha256)
        return Refusal{"the mod's data for it are damaged: their SHA-256 is not the one mod.json gives"};
    return decoded;
}

}  // namespace tharn
