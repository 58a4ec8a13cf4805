// SPDX-License-Identifier: MIT
// tharn export FILE... and tharn import MANIFEST.json...: the command lines
// over roundtrip/RoundTrip.h, and their printing.
#include "cli/ExportCommands.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/CommandOptions.h"
#include "cli/FilePatterns.h"
#include "common/CheckedError.h"
#include "common/Console.h"
#include "common/CountedNoun.h"
#include "common/OrderedWork.h"
#include "roundtrip/RoundTrip.h"

namespace tharn::cli {

namespace {

// Registers the export and import commands and runs them over lists of files. Parsing fills an
// ExportLine or ImportLine, and Export or Import then hands RunFiles a function that turns one
// file into a FileReport. RunFiles keeps the work apart from the printing, so files may be
// converted in parallel while their reports come out in the order given. A failed file becomes
// part of its report, and the exit status is 1 when there was at least one.
constexpr const char* kExportDescription =
    "Turns each TT, COD or SS FILE into PNG images and a manifest, BASE.json, in DIR (default: the FILE's "
    "folder). TT and COD give BASE.png, SS one BASE_NN.png per frame. Prints \"FILE -> OUT...\" per file.";
constexpr const char* kImportDescription =
    "Rebuilds each game file from its manifest and the PNGs it names (also edited ones), into DIR (default: "
    "the manifest's folder) under the original's name. Prints \"MANIFEST -> FILE\" per file.";

// What one file's work leaves for its report: the line on standard output,
// or the failure for standard error.
struct FileReport {
    std::string line;
    std::optional<Refusal> failure;  // naming the file
};

struct ExportLine {
    std::vector<std::string> files;
    std::string output_folder;
    bool sheet = false;
    // Kept as text so that cli::JobCount can refuse a bad number with its own message.
    std::string jobs;
    // Tells whether -j was given at all, which the text cannot show. The option belongs to the CLI
    // app, and AddExport must set the pointer before the command runs.
    CLI::Option* jobs_option = nullptr;
    bool quiet = false;
};

struct ImportLine {
    std::vector<std::string> manifests;
    std::string output_folder;
    bool quiet = false;
};

// Standard error is the last place to report anything, so its failures are
// not reported.
void WriteFailure(const Refusal& failure) {
    FlushOutput();
    WriteShownErrorLine("tharn: " + failure.file + ": " + failure.reason);
}

// The cli:: is needed: inside this namespace the plain name finds this function and hides the one
// that takes a text.
unsigned JobCount(const ExportLine& line) { return cli::JobCount(line.jobs, line.jobs_option->count() > 0); }

std::string ExportedLine(const std::string& file, const ExportOutcome& outcome) {
    if (outcome.kind == GameFileKind::kSS)
        return file + " -> " + Counted(outcome.frames, "frame", "frames") + " in " + outcome.folder;
    std::string line = file + " ->";
    for (const std::string& written : outcome.written) line += " " + written;
    return line;
}

// The progress line of a run of many files, on a terminal and unless -q:
// the files reported so far. It stands below the lines printed for the
// files, so it is cleared before each and drawn again after it.
class FilesProgress {
public:
    FilesProgress(std::size_t files, bool quiet) : line_(files > 1 ? ProgressFor(quiet) : nullptr) {
        counts_.files_total = files;
        counts_.shows_bytes = false;
        if (line_) line_->Update(counts_);
    }
    ~FilesProgress() {
        if (line_) line_->Finish();
    }
    FilesProgress(const FilesProgress&) = delete;
    FilesProgress& operator=(const FilesProgress&) = delete;

    void BeforeReport() {
        if (line_) line_->Finish();
    }
    void AfterReport() {
        ++counts_.files_done;
        if (!line_) return;
        FlushOutput();  // the file's line goes out before the progress line is drawn below it
        line_->Update(counts_);
    }

private:
    std::unique_ptr<ProgressSink> line_;
    ProgressCounts counts_;
};

// Runs each file's work on the pool and prints its report in the files'
// order; a checked failure of one file is that file's failure. The work is
// given the file's place in the list.
int RunFiles(const std::vector<std::string>& files, unsigned jobs, bool quiet,
             const std::function<FileReport(std::size_t)>& work) {
    std::vector<FileReport> reports(files.size());
    bool any_failed = false;
    FilesProgress progress(files.size(), quiet);
    RunInOrder(
        files.size(), jobs,
        [&](std::size_t i) {
            try {
                reports[i] = work(i);
            } catch (const CheckedError& error) {
                reports[i].failure = Refusal{error.Reason(), error.File()};
            }
        },
        [&](std::size_t i) {
            progress.BeforeReport();
            if (reports[i].failure) {
                any_failed = true;
                WriteFailure(*reports[i].failure);
            } else if (!quiet) {
                WriteShownLine(reports[i].line);
            }
            reports[i] = FileReport{};
            progress.AfterReport();
        });
    return any_failed ? 1 : 0;
}

// For each file whose export would land on that of an earlier file of the
// run (the same base name into the same folder), that earlier file.
std::map<std::string, std::string> OverwrittenExports(const std::vector<std::string>& files,
                                                      const std::string& output_folder) {
    std::map<std::string, std::string> first_of_manifest;
    std::map<std::string, std::string> clashes;
    for (const std::string& file : files) {
        const auto [first, fresh] = first_of_manifest.try_emplace(ExportManifestPath(file, output_folder), file);
        if (!fresh) clashes.emplace(file, first->second);
    }
    return clashes;
}

int Export(const ExportLine& typed) {
    ExportLine line = typed;
    line.files = ExpandFilePatterns(typed.files);
    const ExportOptions options{line.sheet};
    const std::map<std::string, std::string> clashes = OverwrittenExports(line.files, line.output_folder);
    // Beyond the manifests, any name that two files would write: a frame
    // of walker.ss and the picture of walker_3.tt.
    ExportClaims claims;
    return RunFiles(line.files, JobCount(line), line.quiet, [&](std::size_t i) {
        const std::string& file = line.files[i];
        const ExportTurnEnd turn_end(claims, i);
        if (const auto clash = clashes.find(file); clash != clashes.end())
            return FileReport{{}, Refusal{kOverwritesEarlierExport + clash->second, file}};
        ExportOptions claiming = options;
        claiming.claim = ExportClaim{&claims, i, file};
        const Result<ExportOutcome> outcome = ExportGameFile(file, line.output_folder, claiming);
        if (!outcome) {
            const Refusal& refusal = outcome.Refused();
            return FileReport{{}, Refusal{refusal.reason, refusal.file.empty() ? file : refusal.file}};
        }
        return FileReport{ExportedLine(file, outcome.Value()), std::nullopt};
    });
}

int Import(const ImportLine& typed) {
    ImportLine line = typed;
    line.manifests = ExpandFilePatterns(typed.manifests);
    const ImportOptions options{line.output_folder};
    return RunFiles(line.manifests, 1, line.quiet, [&](std::size_t i) {
        const std::string& manifest = line.manifests[i];
        const ImportOutcome outcome = ImportManifest(manifest, options);
        if (outcome.failure) return FileReport{{}, outcome.failure};
        return FileReport{manifest + " -> " + outcome.written, std::nullopt};
    });
}

void AddExport(CommandSet& commands) {
    auto line = std::make_shared<ExportLine>();
    CLI::App& verb = commands.AddCommand("export", kExportDescription, [line] { return Export(*line); });
    verb.add_option("FILE", line->files, "TT, COD or SS files")->required()->option_text("FILE...");
    verb.add_option("-o,--output", line->output_folder, "write into DIR, created when missing")->type_name("DIR");
    verb.add_flag("--sheet", line->sheet, "also write each sprite file's frames as BASE.sheet.png and BASE.sheet.json")
        ->disable_flag_override();
    line->jobs_option = verb.add_option("-j,--jobs", line->jobs, "convert N files at a time (default: the cores)")
                            ->type_name("N");
    verb.add_flag("-q,--quiet", line->quiet, kQuietDescription)->disable_flag_override();
}

void AddImport(CommandSet& commands) {
    auto line = std::make_shared<ImportLine>();
    CLI::App& verb = commands.AddCommand("import", kImportDescription, [line] { return Import(*line); });
    verb.add_option("MANIFEST", line->manifests, "manifests that tharn export wrote")
        ->required()
        ->option_text("MANIFEST.json...");
    verb.add_option("-o,--output", line->output_folder, "write into DIR, created when missing")->type_name("DIR");
    verb.add_flag("-q,--quiet", line->quiet, kQuietDescription)->disable_flag_override();
}

}  // namespace

void AddExportCommands(CommandSet& commands) {
    AddExport(commands);
    AddImport(commands);
}

}  // namespace tharn::cli
