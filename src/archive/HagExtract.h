// SPDX-License-Identifier: MIT
// `tharn hag extract`: the used entries of a hash file, or those whose names
// match patterns, written into a folder tree DIR/BASE/NAME, where every "/"
// or "\" of the stored name is a folder level. The tree is walked safely:
// each level opened relative to the one above without following links, each
// file created anew after what stood there is unlinked, nothing written
// outside DIR.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/HagSet.h"
#include "archive/Progress.h"
#include "common/Result.h"

namespace tharn {

struct ExtractRequest {
    std::string archive_directory;
    std::string target_directory;  // created when missing
    std::vector<std::string> patterns;  // none: every used entry
};

struct ExtractCounts {
    std::uint64_t extracted = 0;
    std::uint64_t failed = 0;
};

// True when the stored name (UTF-8) matches one of the patterns: "*" any run
// of characters, "/" included, "?" one, letter case ignored, "\" and "/"
// alike. No patterns match every name.
bool NameSelected(const std::string& name_text, const std::vector<std::string>& patterns);

// Extracts entry by entry in slot order; a failed entry is reported and the
// others go on: a Refusal whose file is the entry, "ARCHIVE:NAME" (the
// archive, or "archive #N", and the stored name as UTF-8), and whose reason
// tells why ("refused (a \"..\" component)", "cannot open archive PATH: ...";
// an entry whose file an earlier entry of the run wrote, letter case
// ignored: "refused (its file would overwrite that of ARCHIVE:NAME)").
// Throws CheckedError when DIR cannot be created or opened, and on a failed
// read of an archive or write of a file.
ExtractCounts ExtractEntries(const HagSet& set, const ExtractRequest& request,
                             const std::function<void(const Refusal&)>& report_failure,
                             ProgressSink* progress = nullptr);

}  // namespace tharn
