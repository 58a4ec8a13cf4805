// SPDX-License-Identifier: MIT
#include "cli/OpenFailureReason.h"

#include "common/FileInput.h"
#include "render/TTLoader.h"

namespace tharn::cli {

std::string OpenFailureReason(const std::string& path) {
    // The same open as the reader's, so the reason is the one it met (a FIFO
    // or a folder is refused without waiting, as there).
    const Result<std::unique_ptr<FileInput>> file = FileInput::OpenWithReason(path);
    if (file) return "cannot be opened";  // it opens now: it changed since the reader tried
    return file.Reason();
}

namespace {

std::string ReasonLine(const std::string& shown_name, const std::string& reason) {
    return reason.empty() ? std::string() : "tharn: " + shown_name + ": " + reason;
}

}  // namespace

std::string BackgroundFailureLine(const std::string& path, const std::string& shown_name) {
    std::unique_ptr<FileInput> file = FileInput::Open(path);
    if (file == nullptr) return {};
    return ReasonLine(shown_name, BackgroundSizeReason(*file));
}

std::string BackgroundFailureLine(const AssetSource& source, std::string_view name) {
    OpenedAsset opened = source.Open(name);
    if (opened.input == nullptr) return {};
    return ReasonLine(opened.shown, BackgroundSizeReason(*opened.input));
}

}  // namespace tharn::cli
