// SPDX-License-Identifier: MIT
// Progress of a long archive command: counts that the core reports as it
// goes, and the one-line display a terminal shows of them.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tharn {

struct ProgressCounts {
    std::uint64_t files_done = 0;
    std::uint64_t files_total = 0;
    std::uint64_t bytes_done = 0;
    std::uint64_t bytes_total = 0;
    // The pass of a run that counts its files more than once ("extracting
    // (1/2)"), so that a count starting again from 0 is not taken for one
    // going backwards; empty for a run of one pass.
    std::string phase;
    // False for a run that counts files alone (tharn export and import):
    // the line then shows no MiB.
    bool shows_bytes = true;
};

// What the core calls; a command without a display passes none.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void Update(const ProgressCounts& counts) = 0;
    // The work is over (done or failed): the display goes away.
    virtual void Finish() = 0;
};

// "12/2000 files, 3.4/256.0 MiB, 5%", after the phase when there is one
// ("extracting (1/2): 12/2000 files, ..."), without the MiB when the run
// counts files alone ("12/2000 files, 0%").
std::string ProgressText(const ProgressCounts& counts);

// A line redrawn in place ("\r" and the text), at most ten times a second,
// and cleared by Finish. The writer and the clock are given, so that the
// display is the same whether or not a terminal is behind it.
class ProgressLine final : public ProgressSink {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Writer = std::function<void(std::string_view)>;

    ProgressLine(Writer writer, Clock clock);
    void Update(const ProgressCounts& counts) override;
    void Finish() override;

private:
    Writer writer_;
    Clock clock_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point last_{};
    std::size_t width_ = 0;  // of the longest text drawn, for the clearing
};

}  // namespace tharn
