// SPDX-License-Identifier: MIT
#include "common/CheckedError.h"

#include "common/Platform.h"

namespace tharn {

std::string SystemReason(int error_number) {
    std::string text = platform::ErrorText(error_number);
    // Messages read as part of a sentence: "file: no such file or directory".
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && (text.size() < 2 || text[1] < 'A' || text[1] > 'Z'))
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

}  // namespace tharn
