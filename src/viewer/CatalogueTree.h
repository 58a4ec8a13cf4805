// SPDX-License-Identifier: MIT
// The catalogue as a tree for browsing: archive, then the folders of the
// stored names, then the entries. The window's model is a view of it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"

namespace tharn {

class CatalogueTree {
public:
    static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);
    static constexpr std::size_t kRoot = 0;

    struct Node {
        std::string name;         // the archive's name, a folder's or the entry's last component
        std::size_t parent = kRoot;
        std::size_t row = 0;      // its place among its parent's children
        std::vector<std::size_t> children;
        std::size_t entry = kNoEntry;  // the catalogue entry of a leaf
        std::string unavailable;  // for an archive all of whose entries are missing: why
    };

    // Archives in number order, each holding its entries in table order;
    // folders ('/' or '\' in a stored name) come before the first entry that
    // needs them and keep that order.
    explicit CatalogueTree(const Catalogue& catalogue);

    const Node& At(std::size_t node) const { return nodes_[node]; }
    std::size_t Size() const { return nodes_.size(); }
    // The leaf of a catalogue entry.
    std::size_t NodeOfEntry(std::size_t entry) const { return leaf_of_entry_[entry]; }

private:
    std::size_t Child(std::size_t parent, const std::string& name, bool folder);
    std::vector<Node> nodes_;
    std::vector<std::size_t> leaf_of_entry_;
};

}  // namespace tharn
