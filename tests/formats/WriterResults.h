// SPDX-License-Identifier: MIT
// The bytes of a writer's Result in a test, and its refusal's reason.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/Result.h"

namespace tharn::test {

// The value of a result that must not be a refusal; the test fails (with
// the reason) and gets an empty value otherwise.
template <typename T>
T Written(Result<T> result) {
    EXPECT_TRUE(result.Ok()) << "refused: " << result.Reason();
    if (!result.Ok()) return T{};
    return std::move(result).Value();
}

// The reason of a result that must be a refusal ("" when it is not one).
template <typename T>
std::string RefusalOf(const Result<T>& result) {
    EXPECT_FALSE(result.Ok()) << "not refused";
    return result.Reason();
}

}  // namespace tharn::test
