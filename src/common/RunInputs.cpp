// SPDX-License-Identifier: MIT
#include "common/RunInputs.h"

#include <map>
#include <mutex>

namespace tharn {

namespace {

// tharn export and import work on several files at once (-j), so the
// registry is shared between threads.
struct Registry {
    std::mutex lock;
    // A count above zero marks an input; the entry is erased when its count reaches zero, so a
    // lookup need only test for presence.
    std::map<platform::FileIdentity, int> open_count;
    bool keep_closed = false;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterInput(const platform::FileIdentity& identity) {
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> held(registry.lock);
    ++registry.open_count[identity];
}

void ReleaseInput(const platform::FileIdentity& identity) {
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> held(registry.lock);
    // Leaving the count untouched is what keeps a closed file registered.
    if (registry.keep_closed) return;
    auto found = registry.open_count.find(identity);
    // Releasing an identity that is not registered does nothing.
    if (found != registry.open_count.end() && --found->second == 0) registry.open_count.erase(found);
}

void KeepClosedInputs() {
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> held(registry.lock);
    // Not retroactive: files whose last close came before this call are already gone from the map,
    // so it has to precede the closing of inputs that must stay protected.
    registry.keep_closed = true;
}

bool IsInputOfThisRun(const platform::FileIdentity& identity) {
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> held(registry.lock);
    return registry.open_count.count(identity) != 0;
}

}  // namespace tharn
