// SPDX-License-Identifier: MIT
// A small pool for commands that handle a list of files one by one and may
// do several at once (tharn's -j N): the work runs on the pool, the reports
// come on the calling thread in the list's order.
#pragma once

#include <cstddef>
#include <functional>

namespace tharn {

// Runs work(i) for every i below count on up to threads threads, and
// report(i) on the calling thread for each i in order, once work(i) is done.
// An exception out of work(i) is thrown from here when i's turn to be
// reported comes (the work already begun is finished first, nothing new
// begins); so is one out of report. With threads 1 or less everything runs
// on the calling thread.
void RunInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
                const std::function<void(std::size_t)>& report);

}  // namespace tharn
