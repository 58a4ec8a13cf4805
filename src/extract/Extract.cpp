// SPDX-License-Identifier: MIT
#include "extract/Extract.h"

#include <memory>
#include <optional>
#include <sys/stat.h>
#include <vector>

#include "common/CheckedError.h"
#include "common/Console.h"
#include "common/DirectorySearch.h"
#include "common/FileInput.h"
#include "common/FileOutput.h"
#include "extract/OutputPath.h"

namespace tharn {

namespace {

constexpr const char* kHeadingLine = " RealOfs EntryOfs Sct   FileOfs FileSize FileName";
constexpr const char* kDeletedEntry = "<deleted entry>";
constexpr const char* kSummaryMiddle = " files extracted, ";
constexpr const char* kSummaryEnd = " errors occurred";
constexpr const char* kSeekPastEnd = "seek past the end of the file";

enum class EntryOutcome { kCopied, kArchiveNotOpened, kNotWritten };

std::string RightAligned(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

// Reports of a failure in the archive name it as the hash file formed it,
// not as it was found on disk regardless of case.
template <typename Step>
void NamingArchiveAsFormed(const std::string& formed_path, const std::string& opened_path, Step step) {
    try {
        step();
    } catch (const CheckedError& error) {
        if (error.File() != opened_path) throw;
        throw CheckedError(formed_path, error.Reason());
    }
}

// Positions the archive at the entry's data. A negative offset fails in
// Seek; an offset past the end is a failure too, as no data can be there.
void SeekToData(Input& archive, std::int32_t offset) {
    archive.Seek(offset);
    if (static_cast<std::uint64_t>(offset) > archive.Size()) throw CheckedError(archive.Name(), kSeekPastEnd);
}

void CopyBlock(Input& archive, FileOutput& output, std::vector<std::uint8_t>& buffer, std::size_t count) {
    archive.ReadExact(buffer.data(), count);
    output.Write(buffer.data(), count);
}

// FileSize div 20480 full blocks, then one block of the rest (possibly empty).
void CopyData(Input& archive, FileOutput& output, std::uint32_t size, std::vector<std::uint8_t>& buffer) {
    for (std::uint32_t block = 0; block < size / kCopyBufferSize; ++block)
        CopyBlock(archive, output, buffer, kCopyBufferSize);
    CopyBlock(archive, output, buffer, size % kCopyBufferSize);
}

// Copies one used entry. The archive is opened, positioned and closed again
// for every entry.
EntryOutcome ExtractEntry(const THashEntry& entry, const TArchiveTable& archives, const std::string& archive_directory,
                          std::vector<std::uint8_t>& buffer) {
    // A number without a slot names no archive, like a slot that no record set.
    if (entry.Sct >= archives.size() || archives[entry.Sct].empty()) return EntryOutcome::kArchiveNotOpened;
    const std::string& archive_name = archives[entry.Sct];
    const ResolvedName archive_path = ResolveGameName(archive_directory + "/" + archive_name);
    const std::string &formed_path = archive_path.shown, &opened_path = archive_path.path;
    std::unique_ptr<FileInput> archive = FileInput::Open(opened_path);
    if (archive == nullptr) return EntryOutcome::kArchiveNotOpened;

    // Created for every entry whose archive opened, also one that is then
    // refused, but never for a base name that would lie outside the current
    // directory. A failure, usually because the directory exists, is left to
    // show when the output file is created.
    if (std::optional<std::string> base_directory = BaseDirectoryFor(archive_name))
        ::mkdir(base_directory->c_str(), 0777);

    EntryOutcome outcome = EntryOutcome::kNotWritten;
    std::optional<std::string> output_path = OutputPathFor(archive_name, entry.FileName);
    if (output_path && entry.FileSize >= 0) {
        if (std::unique_ptr<FileOutput> output = FileOutput::TryCreate(*output_path)) {
            NamingArchiveAsFormed(formed_path, opened_path, [&] {
                SeekToData(*archive, entry.FileOfs);
                CopyData(*archive, *output, static_cast<std::uint32_t>(entry.FileSize), buffer);
            });
            output->Close();
            outcome = EntryOutcome::kCopied;
        }
    }
    NamingArchiveAsFormed(formed_path, opened_path, [&] { archive->Close(); });
    return outcome;
}

}  // namespace

std::string FormatEntryRow(std::uint64_t real_ofs, const THashEntry& entry) {
    std::string row = RightAligned(std::to_string(real_ofs), 8);
    row += ' ' + RightAligned(std::to_string(entry.EntryOfs), 8);
    row += ' ' + RightAligned(std::to_string(static_cast<unsigned>(entry.Sct)), 3);
    row += ' ' + RightAligned(std::to_string(entry.FileOfs), 9);
    row += ' ' + RightAligned(std::to_string(entry.FileSize), 8);
    row += ' ';
    row += entry.Used != 0 ? entry.FileName : std::string(kDeletedEntry);
    return row;
}

void ExtractAll(HashFile& hash, const std::string& archive_directory) {
    Input& file = *hash.file;
    WriteLine(kHeadingLine);
    file.Seek(0);
    std::int32_t entry_count = ReadEntryCount(file);
    std::vector<std::uint8_t> buffer(kCopyBufferSize);
    std::int32_t files_handled = 0;
    std::int32_t errors = 0;
    for (std::int32_t slot = 0; slot < entry_count; ++slot) {
        std::uint64_t real_ofs = file.Position();
        THashEntry entry = ReadHashEntry(file);
        WriteLine(FormatEntryRow(real_ofs, entry));
        if (entry.Used == 0) continue;
        if (ExtractEntry(entry, hash.archives, archive_directory, buffer) == EntryOutcome::kNotWritten) ++errors;
        ++files_handled;
    }
    WriteLine(std::to_string(files_handled) + kSummaryMiddle + std::to_string(errors) + kSummaryEnd);
}

}  // namespace tharn
