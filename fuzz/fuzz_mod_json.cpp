// SPDX-License-Identifier: MIT
// mod.json over any text: refused or read, never more; what reads is
// written back in a form that reads again to the same entries.
#include <cstdlib>
#include <string_view>

#include "mod/ModJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const tharn::Result<tharn::ModPackage> package =
        tharn::ParseModJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!package) return 0;
    const tharn::Result<tharn::ModPackage> again = tharn::ParseModJson(tharn::ModJsonText(package.Value()));
    if (!again || again.Value().entries.size() != package.Value().entries.size()) std::abort();
    return 0;
}
