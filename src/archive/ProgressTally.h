// SPDX-License-Identifier: MIT
// The counts of one archive command's work as it goes, shown through a
// progress sink (none for a command without a display): made with the
// totals, told of each file and each block of bytes, finished when it goes.
#pragma once

#include <cstdint>

#include "archive/Progress.h"
#include "common/FileOutput.h"

namespace tharn {

class ProgressTally {
public:
    ProgressTally(ProgressSink* sink, std::uint64_t files, std::uint64_t bytes) : sink_(sink) {
        counts_.files_total = files;
        counts_.bytes_total = bytes;
        Show();
    }
    ~ProgressTally() {
        if (sink_) sink_->Finish();
    }
    ProgressTally(const ProgressTally&) = delete;
    ProgressTally& operator=(const ProgressTally&) = delete;

    void Bytes(std::uint64_t bytes) {
        counts_.bytes_done += bytes;
        Show();
    }
    void File() {
        ++counts_.files_done;
        Show();
    }
    // The step of a copy (FileOutput::CopyFrom) that counts its bytes here.
    FileOutput::CopyStep Step() {
        return [this](std::uint64_t bytes) { Bytes(bytes); };
    }

private:
    void Show() {
        if (sink_) sink_->Update(counts_);
    }
    ProgressSink* sink_;
    ProgressCounts counts_;
};

}  // namespace tharn
