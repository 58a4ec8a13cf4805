// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractListModel>

namespace tharn {

class ModStack;
struct ModPackage;

// What the Game window says of a mod: "NAME VERSION, by AUTHOR - N changed
// entries" ("(no name)" for a mod without one).
QString ModAbout(const ModPackage& package);

// The mods shown over the game as Qt's list model, one row each in the
// order they were opened: ModAbout's text, the mod's path as tool tip. The
// stack must outlive the model; StackChanged after each change of it.
class TModListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    explicit TModListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    // The stack to show; null for none.
    void StackChanged(const ModStack* stack);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const ModStack* stack_ = nullptr;
};

}  // namespace tharn
