// SPDX-License-Identifier: MIT
#include "common/RunOutputs.h"

#include <map>
#include <mutex>

namespace tharn {

namespace {

// The atlas's workers create files in their folders at the same time, so
// the registry is taken under a lock.
struct Registry {
    std::mutex lock;
    std::map<platform::FileIdentity, std::string> written;
};

Registry& Written() {
    static Registry registry;
    return registry;
}

}  // namespace

void NoteOutputOfThisRun(const platform::FileIdentity& identity, const std::string& name) {
    Registry& registry = Written();
    const std::lock_guard<std::mutex> held(registry.lock);
    registry.written[identity] = name;
}

bool IsOtherOutputOfThisRun(const platform::FileIdentity& identity, const std::string& name) {
    Registry& registry = Written();
    const std::lock_guard<std::mutex> held(registry.lock);
    auto found = registry.written.find(identity);
    return found != registry.written.end() && found->second != name;
}

}  // namespace tharn
