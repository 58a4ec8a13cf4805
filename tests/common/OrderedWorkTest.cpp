// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/OrderedWork.h"

namespace tharn {
namespace {

// Reports come in the list's order whatever order the work ends in.
TEST(OrderedWorkTest, ReportsComeInTheListsOrder) {
    for (unsigned threads : {1u, 2u, 4u, 16u}) {
        SCOPED_TRACE(threads);
        std::vector<int> results(50, -1);
        std::vector<std::size_t> reported;
        RunInOrder(
            results.size(), threads, [&](std::size_t i) { results[i] = static_cast<int>(i * i); },
            [&](std::size_t i) {
                EXPECT_EQ(results[i], static_cast<int>(i * i));
                reported.push_back(i);
            });
        ASSERT_EQ(reported.size(), results.size());
        for (std::size_t i = 0; i < reported.size(); ++i) EXPECT_EQ(reported[i], i);
    }
}

// A failure of one item's work comes out at its turn: every item before it
// has been reported, none after it.
TEST(OrderedWorkTest, AFailureComesOutAtItsTurn) {
    for (unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        std::vector<std::size_t> reported;
        std::atomic<int> begun{0};
        try {
            RunInOrder(
                40, threads,
                [&](std::size_t i) {
                    ++begun;
                    if (i == 7) throw std::runtime_error("item 7");
                },
                [&](std::size_t i) { reported.push_back(i); });
            FAIL() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "item 7");
        }
        EXPECT_EQ(reported, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
        EXPECT_LE(begun.load(), 40);
    }
}

}  // namespace
}  // namespace tharn
