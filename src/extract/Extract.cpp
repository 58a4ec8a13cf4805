// SPDX-License-Identifier: MIT
#include "extract/Extract.h"

#include <memory>
#include <optional>
#include <vector>

#include "common/CheckedError.h"
#include "common/Console.h"
#include "common/FileOutput.h"
#include "extract/EntryCopy.h"
#include "common/OutputPath.h"
#include "extract/RunArchives.h"

namespace tharn {

namespace {

constexpr const char* kHeadingLine = " RealOfs EntryOfs Sct   FileOfs FileSize FileName";
constexpr const char* kDeletedEntry = "<deleted entry>";
constexpr const char* kSummaryMiddle = " files extracted, ";
constexpr const char* kSummaryEnd = " errors occurred";

enum class EntryOutcome { kCopied, kArchiveNotOpened, kNotWritten };

std::string RightAligned(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

// What one run works with, from entry to entry.
struct ExtractionRun {
    RunArchives archives;
    BaseFolders base_folders;
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(kCopyBufferSize);
};

// Reports of a failure in the archive name it as the hash file formed it,
// not as it was found on disk regardless of case.
template <typename Step>
void NamingArchiveAsFormed(const RunArchives& archives, std::uint8_t sct, Step step) {
    try {
        step();
    } catch (const CheckedError& error) {
        if (error.File() != archives.OpenedPath(sct)) throw;
        throw CheckedError(archives.FormedPath(sct), error.Reason());
    }
}

// Copies one used entry. Its archive and its base-name folder are opened at
// the first entry that needs them and kept for the rest of the run.
EntryOutcome ExtractEntry(const THashEntry& entry, const TArchiveTable& table, ExtractionRun& run) {
    FileInput* archive = run.archives.Open(entry.Sct);
    if (archive == nullptr) return EntryOutcome::kArchiveNotOpened;

    // Made for every entry whose archive opened, also one that is then
    // refused, but never for a base name that would lie outside the current
    // directory. A folder that cannot be reached (a link planted in its
    // place) refuses every file that would go into it.
    const std::string& archive_name = table[entry.Sct];
    const SafeFolder* base_folder = run.base_folders.FolderFor(archive_name);
    const std::string file_name = entry.FileName.Text();
    std::optional<std::string> entry_path = EntryPathFor(file_name);
    std::optional<std::string> output_path = OutputPathFor(archive_name, file_name);
    if (base_folder == nullptr || !entry_path || !output_path || entry.FileSize < 0) return EntryOutcome::kNotWritten;

    std::unique_ptr<FileOutput> output = FileOutput::TryCreateIn(*base_folder, *entry_path, *output_path);
    if (output == nullptr) return EntryOutcome::kNotWritten;
    NamingArchiveAsFormed(run.archives, entry.Sct, [&] {
        CopyEntryData(*archive, run.archives.SizeOf(entry.Sct), *output, entry.FileOfs,
                      static_cast<std::uint32_t>(entry.FileSize), run.buffer);
    });
    output->Close();
    return EntryOutcome::kCopied;
}

}  // namespace

std::string FormatEntryRow(std::uint64_t real_ofs, const THashEntry& entry) {
    std::string row = RightAligned(std::to_string(real_ofs), 8);
    row += ' ' + RightAligned(std::to_string(entry.EntryOfs), 8);
    row += ' ' + RightAligned(std::to_string(static_cast<unsigned>(entry.Sct)), 3);
    row += ' ' + RightAligned(std::to_string(entry.FileOfs), 9);
    row += ' ' + RightAligned(std::to_string(entry.FileSize), 8);
    row += ' ';
    row += entry.Used != 0 ? entry.FileName.Text() : std::string(kDeletedEntry);
    return row;
}

void ExtractAll(HashFileReader& reader, const TArchiveTable& archives, const std::string& archive_directory) {
    WriteLine(kHeadingLine);
    std::int32_t entry_count = reader.RestartEntries();
    ExtractionRun run{RunArchives(archives, archive_directory), {}};
    std::int32_t files_handled = 0;
    std::int32_t errors = 0;
    for (std::int32_t slot = 0; slot < entry_count; ++slot) {
        HashEntrySlot read = reader.NextEntry();
        WriteLine(FormatEntryRow(read.real_ofs, read.entry));
        if (read.entry.Used == 0) continue;
        if (ExtractEntry(read.entry, archives, run) == EntryOutcome::kNotWritten) ++errors;
        ++files_handled;
    }
    run.archives.CloseAll();
    WriteLine(std::to_string(files_handled) + kSummaryMiddle + std::to_string(errors) + kSummaryEnd);
}

}  // namespace tharn
