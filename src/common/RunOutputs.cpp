// SPDX-License-Identifier: MIT
#include "common/RunOutputs.h"

#include <map>

namespace tharn {

namespace {

// The programs run on one thread; the registry needs no lock.
std::map<platform::FileIdentity, std::string>& Written() {
    static std::map<platform::FileIdentity, std::string> written;
    return written;
}

}  // namespace

void NoteOutputOfThisRun(const platform::FileIdentity& identity, const std::string& name) { Written()[identity] = name; }

bool IsOtherOutputOfThisRun(const platform::FileIdentity& identity, const std::string& name) {
    auto found = Written().find(identity);
    return found != Written().end() && found->second != name;
}

}  // namespace tharn
