// SPDX-License-Identifier: MIT
#include "archive/Progress.h"

#include <algorithm>
#include <cstdio>

namespace tharn {

namespace {

// Formats progress counts as one line of text and redraws it in place through the writer. An
// Update less than 100 ms after the last drawn one is dropped, so the last counts before Finish
// may not be shown. Finish blanks the line, and the next Update then draws at once.
constexpr auto kRefresh = std::chrono::milliseconds(100);

std::string MiB(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

}  // namespace

std::string ProgressText(const ProgressCounts& counts) {
    const bool by_bytes = counts.shows_bytes && counts.bytes_total != 0;
    // Rounded down: 3 of 8 files give 300 / 8 = 37. A total of 0 files counts as 100, which also
    // avoids a division by zero.
    const std::uint64_t percent = by_bytes ? counts.bytes_done * 100 / counts.bytes_total
                                  : counts.files_total == 0 ? 100
                                                            : counts.files_done * 100 / counts.files_total;
    std::string text = counts.phase.empty() ? std::string() : counts.phase + ": ";
    text += std::to_string(counts.files_done) + "/" + std::to_string(counts.files_total) + " files, ";
    if (counts.shows_bytes) text += MiB(counts.bytes_done) + "/" + MiB(counts.bytes_total) + " MiB, ";
    return text + std::to_string(std::min<std::uint64_t>(percent, 100)) + "%";
}

ProgressLine::ProgressLine(Writer writer, Clock clock) : writer_(std::move(writer)), clock_(std::move(clock)) {}

void ProgressLine::Update(const ProgressCounts& counts) {
    const auto now = clock_();
    if (drawn_ && now - last_ < kRefresh) return;
    const std::string text = ProgressText(counts);
    // width_ only grows, so a shorter text covers the tail of a longer one: after 30 characters, a
    // text of 28 gets 2 spaces.
    width_ = std::max(width_, text.size());
    writer_("\r" + text + std::string(width_ - text.size(), ' '));
    drawn_ = true;
    last_ = now;
}

void ProgressLine::Finish() {
    if (!drawn_) return;
    writer_("\r" + std::string(width_, ' ') + "\r");
    drawn_ = false;
}

}  // namespace tharn
