// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QList>

#include "viewer/PropertySheet.h"

class QComboBox;
class QLineEdit;

namespace tharn {

// The property dialog: one row per field of the sheet, named by its key, a
// line edit for a text or a number ("<key>Edit") and a list for a choice
// ("<key>Choice"), with OK and Cancel.
class TPropertyDialog final : public QDialog {
    Q_OBJECT

public:
    TPropertyDialog(const PropertySheet& sheet, QWidget* parent);

    // The values as the dialog holds them, into the sheet's fields.
    void ReadInto(PropertySheet& sheet) const;

private:
    QList<QLineEdit*> edits_;
    QList<QComboBox*> choices_;
};

}  // namespace tharn
