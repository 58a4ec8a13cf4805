// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <map>
#include <memory>
#include <utility>

#include "catalogue/Catalogue.h"
#include "viewer/CatalogueTree.h"

namespace tharn {

// The catalogue as Qt's item model: archives, folders and entries with
// their name, size and kind. Entries that cannot be opened are greyed and
// carry the reason as their tool tip. The catalogue must outlive the model.
class TCatalogueModel final : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Column { kNameColumn, kSizeColumn, kKindColumn, kColumnCount };
    // The catalogue entry of an index (Qt::UserRole), -1 for archives and folders.
    static constexpr int kEntryRole = Qt::UserRole;
    // True for an entry whose bytes a mod over the catalogue changes; such
    // rows are shown in bold with a tool tip that says so.
    static constexpr int kChangedByModRole = Qt::UserRole + 1;
    // The row's whole path, which the filter matches: "ARCHIVE" for an
    // archive, "ARCHIVE:folder/name" below it, folders joined by '/'.
    static constexpr int kPathRole = Qt::UserRole + 2;
    // True for an entry that two or more of the mods over the catalogue
    // change: shown in SharedColour (and bold), its description saying which.
    static constexpr int kSharedByModsRole = Qt::UserRole + 3;

    // The colour of the rows of entries that several mods change.
    static QColor SharedColour();

    explicit TCatalogueModel(const Catalogue& catalogue, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The catalogue changed in place (a mod put over it or taken off, the
    // game read again): the tree is made anew and every row read again.
    void CatalogueChanged();

    // The entries that several mods change, each with the text that says
    // so (SharedEntryText); to be set before CatalogueChanged.
    void SetSharedEntries(std::map<std::size_t, QString> texts) { shared_ = std::move(texts); }

    // The index (column 0) of a catalogue entry's row.
    QModelIndex IndexOfEntry(std::size_t entry) const;

private:
    std::size_t NodeOf(const QModelIndex& index) const;
    std::string PathOf(std::size_t node) const;

    const Catalogue& catalogue_;
    CatalogueTree tree_;
    std::map<std::size_t, QString> shared_;
};

}  // namespace tharn
