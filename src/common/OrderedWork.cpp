// SPDX-License-Identifier: MIT
#include "common/OrderedWork.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace tharn {

namespace {

// Worker threads claim indexes from next_, run work_ and record each outcome in errors_ and done_
// under lock_. The calling thread starts them, then awaits and reports the items in list order,
// whatever order they finish in. Leaving RunInOrder, by return or by exception, destroys the pool,
// which joins the workers.
class Pool {
public:
    Pool(std::size_t count, const std::function<void(std::size_t)>& work)
        : work_(work), done_(count, false), errors_(count) {}

    void Start(unsigned threads) {
        for (unsigned t = 0; t < threads; ++t) threads_.emplace_back([this] { Work(); });
    }
    // Waits for item i; its exception, if any, is thrown once the pool stopped.
    void AwaitItem(std::size_t i) {
        std::unique_lock<std::mutex> held(lock_);
        finished_.wait(held, [&] { return done_[i]; });
        if (errors_[i]) {
            // Workers need lock_ to record their last item, so joining them while holding it would
            // deadlock.
            held.unlock();
            Stop();
            std::rethrow_exception(errors_[i]);
        }
    }
    void Stop() {
        stop_ = true;
        // Threads already joined are skipped, so the destructor can call Stop() again after
        // AwaitItem() did.
        for (std::thread& thread : threads_)
            if (thread.joinable()) thread.join();
    }
    ~Pool() { Stop(); }

private:
    void Work() {
        for (;;) {
            const std::size_t i = next_++;
            if (i >= done_.size() || stop_) return;
            std::exception_ptr error;
            try {
                work_(i);
            } catch (...) {
                // An exception that left the thread's function would end the program, so it is
                // kept for AwaitItem().
                error = std::current_exception();
            }
            {
                // vector<bool> packs several items into one word, so even writes to different
                // items need the lock.
                const std::lock_guard<std::mutex> held(lock_);
                errors_[i] = error;
                done_[i] = true;
            }
            finished_.notify_all();
        }
    }

    const std::function<void(std::size_t)>& work_;
    std::mutex lock_;
    std::condition_variable finished_;
    std::vector<bool> done_;
    std::vector<std::exception_ptr> errors_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

}  // namespace

void RunInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
                const std::function<void(std::size_t)>& report) {
    if (threads <= 1 || count <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            work(i);
            report(i);
        }
        return;
    }
    Pool pool(count, work);
    // Threads beyond the item count would find nothing to claim.
    pool.Start(static_cast<unsigned>(std::min<std::size_t>(threads, count)));
    for (std::size_t i = 0; i < count; ++i) {
        pool.AwaitItem(i);
        report(i);
    }
}

}  // namespace tharn
