// SPDX-License-Identifier: MIT
#include "catalogue/NamedScene.h"

#include <memory>

#include "common/CheckedError.h"
#include "common/Platform.h"
#include "scene/SceneOpening.h"

namespace tharn {

namespace {

// Reads the scene a name stands for, looking on disk before the catalogue, so a regular file hides
// an entry of the same name. A folder of that name does not count.
bool IsFileOnDisk(const std::string& name) {
    platform::FileStatus status;
    return platform::StatusOfPath(name, platform::LinkPolicy::kFollow, status) == 0 &&
           status.kind == platform::FileKind::kRegular;
}

Result<void> ReadSceneEntry(const Catalogue& catalogue, const std::string& name, TDEF& scene) {
    const std::optional<std::size_t> index = catalogue.FindNamed(name);
    if (!index) return Refusal{ParseDEFMessage(DEF_E_OPEN, name)};
    Result<std::unique_ptr<Input>> input = catalogue.OpenEntry(*index);
    // The box names the entry found, as "ARCHIVE:NAME", where the one above can only repeat the
    // name asked for.
    if (!input) return Refusal{ParseDEFMessage(DEF_E_OPEN, catalogue.Entries()[*index].ShownName())};
    return ReadScene(*input.Value(), input.Value()->Name(), scene);
}

}  // namespace

Result<void> ReadNamedScene(const Catalogue& catalogue, const std::string& name, TDEF& scene) {
    try {
        if (IsFileOnDisk(name)) return ReadScene(name, scene);
        return ReadSceneEntry(catalogue, name, scene);
    } catch (const DEFConversionError& error) {
        throw CheckedError(name, error.what());
    }
}

}  // namespace tharn
