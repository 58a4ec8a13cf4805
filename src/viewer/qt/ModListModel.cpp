// SPDX-License-Identifier: MIT
#include "viewer/qt/ModListModel.h"

#include "mod/ModPackage.h"
#include "viewer/ModStack.h"
#include "viewer/qt/QtText.h"

namespace tharn {

// Presents a ModStack to Qt's views as a flat, read-only list, with ModAbout writing the text of
// each row. The model keeps only a pointer and reads the stack at each call, so StackChanged has
// to follow each change.
QString ModAbout(const ModPackage& package) {
    QString about = FromUtf8(package.name.empty() ? std::string("(no name)") : package.name);
    if (!package.version.empty()) about += " " + FromUtf8(package.version);
    if (!package.author.empty()) about += ", by " + FromUtf8(package.author);
    about += QString(" - %1 changed %2").arg(package.entries.size()).arg(package.entries.size() == 1 ? "entry" : "entries");
    return about;
}

void TModListModel::StackChanged(const ModStack* stack) {
    // A full reset makes attached views drop their old indexes and ask for all rows again.
    beginResetModel();
    stack_ = stack;
    endResetModel();
}

int TModListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || stack_ == nullptr) return 0;
    return static_cast<int>(stack_->Mods().size());
}

QVariant TModListModel::data(const QModelIndex& index, int role) const {
    // rowCount is 0 without a stack, so this test also guards the dereference below.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const LoadedMod& mod = stack_->Mods()[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole: return ModAbout(mod.package);
        case Qt::ToolTipRole:
        case Qt::AccessibleDescriptionRole: return FromUtf8(mod.path);
        default: return {};
    }
}

}  // namespace tharn
