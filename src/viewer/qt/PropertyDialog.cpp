// SPDX-License-Identifier: MIT
#include "viewer/qt/PropertyDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include "viewer/qt/QtText.h"

namespace tharn {

// Builds a form from a property sheet and later copies the entered values back into one. Each
// field adds one entry to both edits_ and choices_, null in the list that does not apply, so a
// position in either list is the field's position in the sheet. OK and Cancel only end the dialog;
// a sheet changes when ReadInto is called.
TPropertyDialog::TPropertyDialog(const PropertySheet& sheet, QWidget* parent) : QDialog(parent) {
    setObjectName("PropertyDialog");
    setWindowTitle(FromUtf8(sheet.title));
    auto* layout = new QFormLayout(this);
    for (const PropertyField& field : sheet.fields) {
        const QString key = FromUtf8(field.key);
        QLineEdit* edit = nullptr;
        QComboBox* choice = nullptr;
        if (field.choices.empty()) {
            edit = new QLineEdit(QString::fromStdU16String(field.value), this);
            edit->setObjectName(key + "Edit");
            layout->addRow(key + ":", edit);
        } else {
            choice = new QComboBox(this);
            choice->setObjectName(key + "Choice");
            for (const PropertyChoice& entry : field.choices) {
                choice->addItem(FromUtf8(entry.shown), entry.value);
                // Compared as decimal text: value 3 matches "3" but not "03". Without a match the
                // combo box stays on its first entry, and ReadInto then returns that entry's
                // value.
                if (QString::number(entry.value) == QString::fromStdU16String(field.value))
                    choice->setCurrentIndex(choice->count() - 1);
            }
            layout->addRow(key + ":", choice);
        }
        edits_.append(edit);
        choices_.append(choice);
        // The field refused last gets the focus, its text selected for retyping.
        if (!sheet.focus_key.empty() && field.key == sheet.focus_key) {
            if (edit != nullptr) {
                edit->setFocus(Qt::OtherFocusReason);
                edit->selectAll();
            } else {
                choice->setFocus(Qt::OtherFocusReason);
            }
        }
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Fields are matched by position, not by key, so the sheet needs the same fields in the same order
// as the one given to the constructor.
void TPropertyDialog::ReadInto(PropertySheet& sheet) const {
    for (qsizetype i = 0; i < edits_.size() && i < static_cast<qsizetype>(sheet.fields.size()); ++i) {
        PropertyField& field = sheet.fields[static_cast<std::size_t>(i)];
        // Text is taken as typed, with no check here; a choice goes back as the decimal text of
        // its value.
        if (edits_[i] != nullptr) field.value = edits_[i]->text().toStdU16String();
        else field.value = QString::number(choices_[i]->currentData().toInt()).toStdU16String();
    }
}

}  // namespace tharn
