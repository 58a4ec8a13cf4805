// SPDX-License-Identifier: MIT
// Catalogue: a hash file and the HAG archives beside it as one collection of
// named files. Each entry opens as an Input over its bytes in its archive;
// nothing is unpacked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/GameFileKind.h"
#include "common/FileInput.h"
#include "common/Input.h"
#include "common/Result.h"

namespace tharn {

// One used slot of the hash file's entry table.
struct CatalogueEntry {
    std::size_t slot = 0;           // index in the entry table, empty slots counted
    int archive_number = 0;         // the entry's Sct
    std::string archive_name;       // "GLOBAL.HAG" as the hash file forms it; empty when no record names it
    std::string stored_name;        // FileName as stored (Windows-1252 bytes)
    std::int64_t offset = 0;        // FileOfs
    std::int64_t size = 0;          // FileSize
    GameFileKind kind = GameFileKind::kOther;
    // Why the entry cannot be opened (its archive is missing, its range lies
    // outside the archive ...); empty when it can.
    std::string unavailable;
    // Its bytes are a mod's (Catalogue::OverlayEntry), not the archive's.
    bool changed_by_mod = false;

    bool Available() const { return unavailable.empty(); }
    // "ARCHIVE:NAME", how windows and messages name the entry.
    std::string ShownName() const;
};

class Catalogue {
public:
    // Reads the hash file and opens every archive it names that holds an
    // entry, each found beside the hash file as a name from the game's data
    // (ResolveGameName: letter case ignored). Refused, naming the hash file,
    // when it cannot be opened or is too short for its archive records.
    // Device failures and a hash file that ends within its entry table
    // throw CheckedError.
    static Result<Catalogue> Open(const std::string& hash_file);
    // The same with the archives looked for in archive_folder instead (as
    // hagunpack's ARCHIVE-DIRECTORY); an empty folder is the current one.
    static Result<Catalogue> Open(const std::string& hash_file, const std::string& archive_folder);

    const std::string& HashFile() const { return hash_file_; }
    // The folder its archives were looked for in, as the hash file's folder
    // or the archive_folder given forms it: empty or ending in a separator.
    const std::string& ArchiveFolder() const { return archive_folder_; }
    const std::vector<CatalogueEntry>& Entries() const { return entries_; }

    // An input over the entry's bytes, named by ShownName. It keeps the
    // archive open for as long as it lives, and may be read on a thread of
    // its own while other entries are read on others. Refused when the
    // entry is not available (its unavailable reason) or there is no such
    // entry.
    Result<std::unique_ptr<Input>> OpenEntry(std::size_t index) const;

    // The first entry (in table order) whose stored name equals name without
    // regard to ASCII case; failing that, the first whose last component
    // (after '/' or '\') equals name's last component. nullopt when none.
    std::optional<std::size_t> Find(std::string_view name) const;

    // The entry that a user names (tharn scene render --game): the first
    // whose stored name equals name as a whole, ASCII case ignored and '/'
    // and '\' alike; failing that, for a name without a folder, the one
    // entry whose last component equals it. nullopt when none, or when
    // several entries have that last component.
    std::optional<std::size_t> FindNamed(std::string_view name) const;

    // Shows bytes in place of the entry's data in its archive (a mod's
    // decoded entry), without writing anything: OpenEntry then reads them,
    // the entry's size is theirs and changed_by_mod is set.
    void OverlayEntry(std::size_t index, std::shared_ptr<const std::vector<std::uint8_t>> bytes);
    // Makes an overlaid entry's bytes from the entry's own data in its
    // archive; called from any thread that opens the entry.
    using OverlayMaker =
        std::function<Result<std::shared_ptr<const std::vector<std::uint8_t>>>(Input& original)>;
    // The same with bytes made each time the entry is opened (a mod's entry
    // decoded then), size bytes of them: an entry's bytes are in memory
    // only while an input of it is open. OpenEntry gives make's refusal.
    void OverlayEntry(std::size_t index, std::int64_t size, OverlayMaker make);
    // True once any entry is overlaid.
    bool HasOverlay() const { return !overlay_.empty(); }

private:
    // archive_prefix is put before each archive's name: empty or ending in a separator.
    static Result<Catalogue> OpenIn(const std::string& hash_file, const std::string& archive_prefix);

    std::string hash_file_;
    std::string archive_folder_;
    std::vector<CatalogueEntry> entries_;
    struct Overlay {
        CatalogueEntry original;  // as the archive holds it
        OverlayMaker make;
    };
    std::map<std::size_t, Overlay> overlay_;
    // Indexed by archive number; null where the archive is missing.
    std::vector<std::shared_ptr<FileInput>> archives_;
};

}  // namespace tharn
