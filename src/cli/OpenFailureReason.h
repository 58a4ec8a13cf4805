// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "catalogue/AssetSource.h"

namespace tharn::cli {

// Why a file that a reader could not open cannot be opened, as a reason
// for "tharn: FILE: REASON": "no such file or directory", "is a directory",
// "permission denied" ... The readers only answer that the open failed, so
// the file is looked at again here.
std::string OpenFailureReason(const std::string& path);

// The line that tells why the background at path (or the named file of the
// source) could not be loaded, where its header tells it: "tharn: NAME:
// REASON" with BackgroundSizeReason (render/TTLoader.h) of a picture too
// large, NAME being shown_name (or the source's name for the file). Empty
// when there is no more to say than the error box does.
std::string BackgroundFailureLine(const std::string& path, const std::string& shown_name);
std::string BackgroundFailureLine(const AssetSource& source, std::string_view name);

}  // namespace tharn::cli
