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
};

// What the core calls; a command without a display passes none.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void Update(const ProgressCounts& counts) = 0;
    // The work is over (done or failed): the display goes away.
    virtual void Finish() = 0;
};

// "12/2000 files, 3.4/256.0 MiB, 5%".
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
