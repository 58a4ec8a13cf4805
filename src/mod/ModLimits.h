// SPDX-License-Identifier: MIT
// How much a mod package may ask for. A mod is read from a stranger, so every
// size it declares is checked against these before anything is allocated for
// it, and decoding stops at the declared size.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tharn {

struct ModLimits {
    // A whole package file; real ones are a few KB to a few MB.
    static constexpr std::uint64_t kMaxPackageBytes = std::uint64_t{1} << 30;
    // mod.json: about 400 bytes an entry, so 1 MiB holds some 2,600 entries,
    // more than a game's hash file lists. It is parsed as a tree, which
    // takes some 25 times the text's size: 1 MiB keeps that near 25 MiB.
    static constexpr std::uint64_t kMaxJsonBytes = std::uint64_t{1} << 20;
    static constexpr std::size_t kMaxEntries = 65536;
    // The new bytes of one entry: more than the largest picture the readers
    // take (8192 x 8192 pixels), far more than any of the game's own.
    static constexpr std::int64_t kMaxEntryBytes = std::int64_t{128} << 20;
    // All new bytes of one mod together, as apply holds them at once.
    static constexpr std::uint64_t kMaxModBytes = std::uint64_t{1} << 30;
    // The text fields (name, version, author, description, member names).
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;
};

}  // namespace tharn
