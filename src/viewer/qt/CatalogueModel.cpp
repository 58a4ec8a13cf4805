// SPDX-License-Identifier: MIT
#include "viewer/qt/CatalogueModel.h"

#include <QBrush>
#include <QFont>
#include <QPalette>

#include "viewer/qt/QtText.h"

namespace tharn {

// Shows a CatalogueTree built from the catalogue as rows for Qt's views. index() stores a tree
// node's number in each index; the other methods turn it back with NodeOf, and data() goes on from
// the node to its catalogue entry. The catalogue is held by reference while the tree is a copy of
// its structure, so after a change to the catalogue CatalogueChanged must run before rows are
// asked for again. shared_ is keyed by entry number, not by node.
TCatalogueModel::TCatalogueModel(const Catalogue& catalogue, QObject* parent)
    : QAbstractItemModel(parent), catalogue_(catalogue), tree_(catalogue) {}

// Each index carries its node number; the root is node 0.
std::size_t TCatalogueModel::NodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<std::size_t>(index.internalId()) : CatalogueTree::kRoot;
}

// Walks up from the node, putting each parent in front. "hall.def" becomes "rooms/hall.def", then
// "ARCHIVE:rooms/hall.def", since the node right below the root is the archive and takes the
// colon. An archive itself skips the loop and gives its bare name.
std::string TCatalogueModel::PathOf(std::size_t node) const {
    std::string path = tree_.At(node).name;
    for (std::size_t above = tree_.At(node).parent; above != CatalogueTree::kRoot; above = tree_.At(above).parent) {
        const bool archive = tree_.At(above).parent == CatalogueTree::kRoot;
        path = tree_.At(above).name + (archive ? ":" : "/") + path;
    }
    return path;
}

QModelIndex TCatalogueModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= kColumnCount) return {};
    const CatalogueTree::Node& node = tree_.At(NodeOf(parent));
    if (static_cast<std::size_t>(row) >= node.children.size()) return {};
    return createIndex(row, column, static_cast<quintptr>(node.children[static_cast<std::size_t>(row)]));
}

QModelIndex TCatalogueModel::parent(const QModelIndex& child) const {
    const std::size_t node = NodeOf(child);
    if (node == CatalogueTree::kRoot) return {};
    const std::size_t parent = tree_.At(node).parent;
    // The root has no row of its own: Qt stands for it with an invalid index, so archives report
    // that as their parent.
    if (parent == CatalogueTree::kRoot) return {};
    return createIndex(static_cast<int>(tree_.At(parent).row), 0, static_cast<quintptr>(parent));
}

int TCatalogueModel::rowCount(const QModelIndex& parent) const {
    // Children hang under column 0 only, which matches the column that parent() gives.
    if (parent.isValid() && parent.column() != 0) return 0;
    return static_cast<int>(tree_.At(NodeOf(parent)).children.size());
}

int TCatalogueModel::columnCount(const QModelIndex&) const { return kColumnCount; }

namespace {

const char* const kChangedByModText = "Changed by the mod";
const QString kUnavailableText = "Missing archive: ";

}  // namespace

// A dark orange, apart from the text's black and the greyed rows, and
// readable on the base colour.
QColor TCatalogueModel::SharedColour() { return QColor(0xB0, 0x48, 0x00); }

QVariant TCatalogueModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const CatalogueTree::Node& node = tree_.At(NodeOf(index));
    // Null for archives and folders, which have no size or kind and take their unavailable text
    // from the node.
    const CatalogueEntry* entry = node.entry == CatalogueTree::kNoEntry ? nullptr : &catalogue_.Entries()[node.entry];
    const std::string& unavailable = entry != nullptr ? entry->unavailable : node.unavailable;
    const auto shared = entry != nullptr ? shared_.find(node.entry) : shared_.end();
    switch (role) {
        case Qt::DisplayRole:
            if (index.column() == kNameColumn) return FromWindows1252(node.name);
            if (entry == nullptr) return {};
            if (index.column() == kSizeColumn) return QString::number(entry->size);
            return QString::fromLatin1(KindText(entry->kind).data(), static_cast<qsizetype>(KindText(entry->kind).size()));
        case Qt::TextAlignmentRole:
            if (index.column() == kSizeColumn) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        case Qt::ForegroundRole:
            // Being shared outranks being unavailable, here and in the descriptions below, so such
            // a row is not greyed.
            if (shared != shared_.end()) return QBrush(SharedColour());
            if (unavailable.empty()) return {};
            return QBrush(QPalette().color(QPalette::Disabled, QPalette::Text));
        // The state that bold and grey show, for a screen reader too.
        case Qt::ToolTipRole:
        case Qt::AccessibleDescriptionRole:
            if (shared != shared_.end()) return shared->second;
            if (entry != nullptr && entry->changed_by_mod) return QString(kChangedByModText);
            if (unavailable.empty()) return {};
            // The tool tip gives the bare reason; the accessible description puts "Missing
            // archive: " before it.
            return role == Qt::ToolTipRole ? FromUtf8(unavailable) : kUnavailableText + FromUtf8(unavailable);
        case Qt::FontRole: {
            if (entry == nullptr || !entry->changed_by_mod) return {};
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        case kChangedByModRole:
            return entry != nullptr && entry->changed_by_mod;
        case kSharedByModsRole:
            return shared != shared_.end();
        case kPathRole:
            return FromWindows1252(PathOf(NodeOf(index)));
        case kEntryRole:
            // The cast makes both branches a qlonglong, so the variant holds the same type for -1
            // as for an entry number.
            return entry == nullptr ? -1 : static_cast<qlonglong>(node.entry);
        default: return {};
    }
}

QVariant TCatalogueModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case kNameColumn: return QString("Name");
        case kSizeColumn: return QString("Size");
        case kKindColumn: return QString("Kind");
        default: return {};
    }
}

void TCatalogueModel::CatalogueChanged() {
    // The tree must be replaced between the begin and end calls: the reset makes views drop their
    // old indexes, whose node numbers may mean other rows in the new tree.
    beginResetModel();
    tree_ = CatalogueTree(catalogue_);  // a game read again may hold other entries
    endResetModel();
}

QModelIndex TCatalogueModel::IndexOfEntry(std::size_t entry) const {
    // The bound comes from the live catalogue but the lookup from the tree, so the two must agree:
    // call this after CatalogueChanged, not between the change and that call.
    if (entry >= catalogue_.Entries().size()) return {};
    const std::size_t node = tree_.NodeOfEntry(entry);
    return createIndex(static_cast<int>(tree_.At(node).row), 0, static_cast<quintptr>(node));
}

}  // namespace tharn
