// SPDX-License-Identifier: MIT
#include "viewer/CatalogueTree.h"

#include <map>

namespace tharn {

namespace {

std::vector<std::string> Components(const std::string& stored_name) {
    std::vector<std::string> parts;
    std::string part;
    for (char character : stored_name) {
        if (character == '/' || character == '\\') {
            // Empty parts are dropped here, so doubled or leading separators make no nameless
            // folders: "/a//b" gives "a" and "b".
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += character;
        }
    }
    // Pushed even when empty, so the result has at least one part and the constructor may call
    // back() on it.
    parts.push_back(part);
    return parts;
}

std::string ArchiveLabel(const CatalogueEntry& entry) {
    if (!entry.archive_name.empty()) return entry.archive_name;
    return "archive #" + std::to_string(entry.archive_number);
}

}  // namespace

std::size_t CatalogueTree::Child(std::size_t parent, const std::string& name, bool folder) {
    // Only folders are shared. Archives and leaves get a new node each time, so two entries with
    // the same stored name stay apart.
    if (folder)
        for (std::size_t child : nodes_[parent].children)
            if (nodes_[child].entry == kNoEntry && nodes_[child].name == name) return child;
    Node node;
    node.name = name;
    node.parent = parent;
    node.row = nodes_[parent].children.size();
    // This may move the whole vector, so nodes are referred to by index and no reference to one is
    // held across a Child call.
    nodes_.push_back(std::move(node));
    nodes_[parent].children.push_back(nodes_.size() - 1);
    return nodes_.size() - 1;
}

CatalogueTree::CatalogueTree(const Catalogue& catalogue) {
    nodes_.emplace_back();  // the invisible root
    const std::vector<CatalogueEntry>& entries = catalogue.Entries();
    leaf_of_entry_.assign(entries.size(), kRoot);
    std::map<int, std::vector<std::size_t>> by_archive;
    // The map sorts the archives by number, while pushing indices in rising order keeps table
    // order within each. No group is empty, which the front() calls below rely on.
    for (std::size_t index = 0; index < entries.size(); ++index) by_archive[entries[index].archive_number].push_back(index);
    for (const auto& [number, indices] : by_archive) {
        const std::size_t archive = Child(kRoot, ArchiveLabel(entries[indices.front()]), false);
        bool all_missing = true;
        for (std::size_t index : indices) {
            const std::vector<std::string> parts = Components(entries[index].stored_name);
            std::size_t parent = archive;
            for (std::size_t part = 0; part + 1 < parts.size(); ++part) parent = Child(parent, parts[part], true);
            const std::size_t leaf = Child(parent, parts.back(), false);
            // Must be set before the next folder lookup: until then the leaf has kNoEntry and
            // would pass for a folder of that name.
            nodes_[leaf].entry = index;
            leaf_of_entry_[index] = leaf;
            all_missing = all_missing && !entries[index].Available();
        }
        if (all_missing) nodes_[archive].unavailable = entries[indices.front()].unavailable;
    }
}

}  // namespace tharn
