// SPDX-License-Identifier: MIT
#include "viewer/qt/DEFContent.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStringList>
#include <algorithm>

#include "viewer/qt/MainForm.h"
#include "viewer/qt/QtText.h"
#include "viewer/qt/ViewerFonts.h"

namespace tharn {

// Shows the scene's text lines in a window of its own that is hidden and reused rather than
// destroyed. The window registers with the main window here and unregisters in its destructor, so
// the main window must outlive it. ShowLines fills the memo and makes the window visible, and the
// first such showing also places it.
TDEFShowForm::TDEFShowForm(TMainForm& main_form) : QWidget(nullptr, Qt::Window), main_form_(main_form) {
    setObjectName("DEFShowForm");
    setWindowTitle("DEF content");
    // Only the main window's closing ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(FormFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("DEFMemo");
    memo_->setFont(MemoFont());
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    resize(kClientWidth, kClientHeight);
    main_form_.SetDEFShowForm(this);
}

// Clears the main window's pointer so that it does not refer to a destroyed form.
TDEFShowForm::~TDEFShowForm() { main_form_.SetDEFShowForm(nullptr); }

void TDEFShowForm::ShowLines(const std::vector<std::string>& lines) {
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines) shown.append(FromWindows1252(line));
    memo_->clear();
    memo_->setPlainText(shown.join('\n'));
    if (!isVisible()) show();
}

void TDEFShowForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show event comes from the window system, as when a minimised window is
    // restored. With placed_ this limits the placing to the first real show, so a window the user
    // has moved stays where it was put.
    if (!placed_ && !event->spontaneous()) {
        placed_ = true;
        PlaceOverMainForm();
    }
}

// Centred over the main window, but never above or left of the screen's
// top-left corner.
void TDEFShowForm::PlaceOverMainForm() {
    QRect placed(QPoint(0, 0), frameGeometry().size());
    placed.moveCenter(main_form_.frameGeometry().center());
    QPoint corner = placed.topLeft();
    // With the main window centred at x = 300, a frame 700 wide would start near -50; on a screen
    // whose left edge is 0 it is moved to 0.
    if (const QScreen* desktop = main_form_.screen()) {
        corner.setX(std::max(corner.x(), desktop->geometry().left()));
        corner.setY(std::max(corner.y(), desktop->geometry().top()));
    }
    move(corner);
}

void TDEFShowForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The max keeps the memo's height from going negative when the window is lower than the
    // margin.
    memo_->setGeometry(0, 0, width(), std::max(0, height() - kMemoBottomMargin));
}

void TDEFShowForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();  // hidden, not destroyed
}

void TDEFShowForm::FormClose() { main_form_.ShowDEFCheckBox()->setChecked(false); }

}  // namespace tharn
