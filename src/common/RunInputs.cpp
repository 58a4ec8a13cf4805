// SPDX-License-Identifier: MIT
#include "common/RunInputs.h"

#include <map>

namespace tharn {

namespace {

// The programs run on one thread; the registry needs no lock.
struct Registry {
    std::map<platform::FileIdentity, int> open_count;
    bool keep_closed = false;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterInput(const platform::FileIdentity& identity) { ++TheRegistry().open_count[identity]; }

void ReleaseInput(const platform::FileIdentity& identity) {
    Registry& registry = TheRegistry();
    if (registry.keep_closed) return;
    auto found = registry.open_count.find(identity);
    if (found != registry.open_count.end() && --found->second == 0) registry.open_count.erase(found);
}

void KeepClosedInputs() { TheRegistry().keep_closed = true; }

bool IsInputOfThisRun(const platform::FileIdentity& identity) { return TheRegistry().open_count.count(identity) != 0; }

}  // namespace tharn
