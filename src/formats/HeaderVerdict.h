// SPDX-License-Identifier: MIT
// HeaderVerdict: what the first, cheap stage of a picture reader found.
#pragma once

namespace tharn {

// The answer of a detailed header check (ExamineTTHeader, ExamineCODHeader,
// ExamineSSHeader). The described checks answer true only for kValid.
enum class HeaderVerdict {
    kValid,          // the header is whole and of the format; reading may go on
    kNotThisFormat,  // too short, another magic, sizes that make no sense
    kTooLarge,       // of the format, but beyond the project's Limits
};

}  // namespace tharn
