// SPDX-License-Identifier: MIT
#include "common/MemoryBudget.h"

namespace tharn {

// Counts the bytes out under one mutex; Take sleeps until the destructors of other shares return
// enough.
MemoryBudget::Share MemoryBudget::Take(std::uint64_t bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Testing taken_ <= limit_ first keeps the subtraction from wrapping while an oversized share
    // is out.
    given_back_.wait(lock, [&] { return taken_ == 0 || (taken_ <= limit_ && bytes <= limit_ - taken_); });
    taken_ += bytes;
    return Share(this, bytes);
}

void MemoryBudget::GiveBack(std::uint64_t bytes) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        taken_ -= bytes;
    }
    given_back_.notify_all();
}

}  // namespace tharn
