// SPDX-License-Identifier: MIT
// The words of the project's own refusals, shared by both system files so
// that they read the same on every system.
#include "common/Platform.h"

namespace tharn::platform {

const char* RefusalText(int error) {
    switch (error) {
        case kNotARegularFile: return "Not a regular file";
        case kInputOfThisRun: return "File is an input of this run";
        case kLinkInTheWay: return "Symbolic link in the way";
        case kCopyUnsupported: return "Copy not supported between these files";
        case kOutsideTheFolder: return "Path leads outside its folder";
        case kNameNotAllowed: return "Name not allowed on this system";
        case kWrittenInThisRun: return "Another output of this run has this name";
        case kInUse: return "In use by another program";
        default: return nullptr;
    }
}

}  // namespace tharn::platform
