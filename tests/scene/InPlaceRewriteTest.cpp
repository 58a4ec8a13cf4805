// SPDX-License-Identifier: MIT
// Rewriting a file in place: the new contents when every step works, the
// old ones back when a step fails, and a message that says which it is.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>

#include "common/CheckedError.h"
#include "scene/InPlaceRewrite.h"
#include "support/TestSupport.h"

namespace tharn {
namespace {

enum class Step { kOpen, kReadAll, kWriteAt, kResize, kSync, kClose };

// One call that fails: the n-th call (from 1) of one operation.
struct FailingCall {
    Step step;
    int call;
};

// The system's file, with the given calls failing as a full disk would.
class FailingInPlaceFile final : public InPlaceFile {
public:
    explicit FailingInPlaceFile(std::vector<FailingCall> failing = {}) : failing_(std::move(failing)) {}

    int Open(const std::string& path) override { return Fails(Step::kOpen) ? error_ : real_->Open(path); }
    int ReadAll(std::string& contents) override {
        return Fails(Step::kReadAll) ? error_ : real_->ReadAll(contents);
    }
    int WriteAt(std::uint64_t offset, const char* data, std::size_t count) override {
        if (!Fails(Step::kWriteAt)) return real_->WriteAt(offset, data, count);
        real_->WriteAt(offset, data, count / 2);  // a part lands before the failure
        return error_;
    }
    int Resize(std::uint64_t size) override { return Fails(Step::kResize) ? error_ : real_->Resize(size); }
    int Sync() override { return Fails(Step::kSync) ? error_ : real_->Sync(); }
    int Close() override {
        const int closed = real_->Close();
        return Fails(Step::kClose) ? error_ : closed;
    }

private:
    bool Fails(Step step) {
        const int call = ++calls_[static_cast<int>(step)];
        for (const FailingCall& failing : failing_)
            if (failing.step == step && failing.call == call) return true;
        return false;
    }

    static constexpr int error_ = ENOSPC;
    std::unique_ptr<InPlaceFile> real_ = MakeSystemInPlaceFile();
    std::vector<FailingCall> failing_;
    std::array<int, 6> calls_{};
};

const std::string kOldText = "scenefile v5_00\r\n\r\nscene: old_scene_with_a_long_name\r\n";
const std::string kNewText = "scenefile v5_00\r\n\r\nscene: new\r\n";

struct FailureCase {
    const char* name;
    std::vector<FailingCall> failing;
    std::string message_end;  // after "PATH: "
    std::string left_on_disk;
};

std::ostream& operator<<(std::ostream& out, const FailureCase& failure) { return out << failure.name; }

class InPlaceRewriteFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(InPlaceRewriteFailureTest, KeepsOrLosesTheOldFileAndSaysWhich) {
    const FailureCase& failure = GetParam();
    test::TempDir dir;
    const std::string path = (dir / "hall.def").string();
    test::WriteFileText(path, kOldText);
    const auto identity = std::filesystem::status(path).permissions();
    FailingInPlaceFile file(failure.failing);
    InPlaceRewrite rewrite(path, file);
    ASSERT_TRUE(rewrite.Begin());
    try {
        rewrite.Replace(kNewText);
        ADD_FAILURE() << "no error";
    } catch (const CheckedError& error) {
        EXPECT_EQ(std::string(error.what()), path + ": " + failure.message_end);
    }
    EXPECT_EQ(test::ReadFileBytes(path), test::ToBytes(failure.left_on_disk));
    EXPECT_EQ(std::filesystem::status(path).permissions(), identity);
    EXPECT_EQ(test::ListTree(dir.Path()), std::vector<std::string>{"hall.def"});
}

const std::string kFull = SystemReason(ENOSPC);
const std::string kLeftAsItWas = "; the file was left as it was";
const std::string kNotWrittenBack =
    "; the old contents could not be written back (" + kFull + "), so the file may be damaged";
const FailureCase kFailureCases[] = {
    // Half of the new text lands before the failure.
    {"NewWriteFails", {{Step::kWriteAt, 1}}, kFull + kLeftAsItWas, kOldText},
    {"CuttingToTheNewLengthFails", {{Step::kResize, 1}}, kFull + kLeftAsItWas, kOldText},
    {"MakingItDurableFails", {{Step::kSync, 1}}, kFull + kLeftAsItWas, kOldText},
    // The new text stands whole over the start of the old one when the cut
    // fails; the write-back then puts half of the old text over that.
    {"WriteBackFailsToo", {{Step::kResize, 1}, {Step::kWriteAt, 2}}, kFull + kNotWrittenBack,
     kOldText.substr(0, kOldText.size() / 2) + kNewText.substr(kOldText.size() / 2) +
         kOldText.substr(kNewText.size())},
    // The old text is back whole, but nothing made it durable.
    {"WriteBackCutFailsToo", {{Step::kSync, 1}, {Step::kResize, 2}}, kFull + kNotWrittenBack, kOldText},
    {"CloseFails", {{Step::kClose, 1}}, kFull, kNewText},
};
INSTANTIATE_TEST_SUITE_P(Steps, InPlaceRewriteFailureTest, testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InPlaceRewriteTest, ReplacesTheContentsOfTheSameFile) {
    test::TempDir dir;
    const std::string path = (dir / "hall.def").string();
    test::WriteFileText(path, kOldText);
    std::filesystem::create_hard_link(path, dir / "other-name.def");  // the same file under a second name
    FailingInPlaceFile file;
    InPlaceRewrite rewrite(path, file);
    ASSERT_TRUE(rewrite.Begin());
    rewrite.Replace(kNewText);
    EXPECT_EQ(test::ReadFileBytes(path), test::ToBytes(kNewText));
    EXPECT_EQ(test::ReadFileBytes(dir / "other-name.def"), test::ToBytes(kNewText));
}

TEST(InPlaceRewriteTest, AFileThatCannotBeOpenedOrReadIsNotBegun) {
    test::TempDir dir;
    const std::string path = (dir / "hall.def").string();
    test::WriteFileText(path, kOldText);
    for (Step step : {Step::kOpen, Step::kReadAll}) {
        FailingInPlaceFile file({{step, 1}});
        EXPECT_FALSE(InPlaceRewrite(path, file).Begin());
    }
    FailingInPlaceFile missing;
    EXPECT_FALSE(InPlaceRewrite((dir / "missing.def").string(), missing).Begin());
    FailingInPlaceFile folder;
    EXPECT_FALSE(InPlaceRewrite(dir.Path().string(), folder).Begin());
    EXPECT_EQ(test::ReadFileBytes(path), test::ToBytes(kOldText));
    EXPECT_EQ(test::ListTree(dir.Path()), std::vector<std::string>{"hall.def"});
}

}  // namespace
}  // namespace tharn
