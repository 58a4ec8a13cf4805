// SPDX-License-Identifier: MIT
// A share of memory that the workers of a pool take from before they build
// something large, so that the pool's memory stays bounded whatever its
// number of threads: a worker whose share does not fit waits until others
// give theirs back.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace tharn {

class MemoryBudget {
public:
    explicit MemoryBudget(std::uint64_t bytes) : limit_(bytes) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    // Bytes taken from the budget until it ends.
    class Share {
    public:
        Share(MemoryBudget* budget, std::uint64_t bytes) : budget_(budget), bytes_(bytes) {}
        ~Share() {
            if (budget_ != nullptr) budget_->GiveBack(bytes_);
        }
        Share(Share&& other) noexcept : budget_(other.budget_), bytes_(other.bytes_) { other.budget_ = nullptr; }
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;
        Share& operator=(Share&&) = delete;

    private:
        MemoryBudget* budget_;
        std::uint64_t bytes_;
    };

    // Waits until the bytes fit beside the shares taken, then takes them. A
    // share larger than the whole budget is taken once no other is out, so
    // that it runs alone and never waits forever.
    Share Take(std::uint64_t bytes);

private:
    void GiveBack(std::uint64_t bytes);

    std::mutex mutex_;
    std::condition_variable given_back_;
    const std::uint64_t limit_;
    std::uint64_t taken_ = 0;
};

}  // namespace tharn
