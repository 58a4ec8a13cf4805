// SPDX-License-Identifier: MIT
#include "viewer/qt/ScrollingPanel.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

namespace tharn {

namespace {

// Scrolls a panel by moving its direct children whenever the vertical scroll bar's value changes.
// Wheel turns and focus changes act on the bar, whose valueChanged signal leads to ScrollTo, so
// the bar's range does the clamping. offset_ records how far the children are already shifted. A
// new size, position or content height goes through UpdateScrollBar, which sets the range again
// and brings the children into step.
constexpr int kFocusMargin = 4;  // room kept round a control scrolled into view

}  // namespace

TScrollingPanel::TScrollingPanel(QWidget* parent) : QFrame(parent) {
    // A sibling over the panel's right edge, so that the panel holds only its controls.
    scroll_bar_ = new QScrollBar(Qt::Vertical, parent);
    scroll_bar_->setObjectName("PanelScrollBar");
    scroll_bar_->hide();
    connect(scroll_bar_, &QScrollBar::valueChanged, this, &TScrollingPanel::ScrollTo);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && isAncestorOf(now)) EnsureVisible(now);
    });
}

void TScrollingPanel::SetContentHeight(int height) {
    content_height_ = height;
    UpdateScrollBar();
}

void TScrollingPanel::EnsureVisible(const QWidget* child) {
    const QRect shown(child->mapTo(this, QPoint(0, 0)), child->size());
    int offset = offset_;
    // The top edge is tested first, so it wins for a child too tall to fit. With height 100 and a
    // bottom at 110, the offset grows by 110 + 4 - 100 + 1 = 15, leaving rows 96 to 99 free below
    // the child.
    if (shown.top() < kFocusMargin) offset -= kFocusMargin - shown.top();
    else if (shown.bottom() + kFocusMargin >= height()) offset += shown.bottom() + kFocusMargin - height() + 1;
    scroll_bar_->setValue(offset);  // clamped to the range; comes back through ScrollTo
}

void TScrollingPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    UpdateScrollBar();
}

void TScrollingPanel::moveEvent(QMoveEvent* event) {
    QFrame::moveEvent(event);
    UpdateScrollBar();
}

void TScrollingPanel::wheelEvent(QWheelEvent* event) {
    // With no bar shown there is nothing to scroll, and the base class leaves the event for the
    // parent.
    if (!scroll_bar_->isVisible()) return QFrame::wheelEvent(event);
    QApplication::sendEvent(scroll_bar_, event);
}

void TScrollingPanel::UpdateScrollBar() {
    // Content 500 high in a panel of 300 gives a range of 0 to 200; content that fits gives 0 and
    // hides the bar.
    const int hidden = std::max(0, content_height_ - height());
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_bar_);
    scroll_bar_->setGeometry(x() + width() - extent, y(), extent, height());
    scroll_bar_->setRange(0, hidden);
    scroll_bar_->setPageStep(std::max(1, height()));
    scroll_bar_->setSingleStep(16);
    scroll_bar_->setVisible(hidden > 0);
    scroll_bar_->raise();
    // A smaller range may have clamped the value and moved the children already; ScrollTo then
    // returns at once.
    ScrollTo(scroll_bar_->value());
}

// The controls move; the scroll bar stays at the edge.
void TScrollingPanel::ScrollTo(int offset) {
    if (offset == offset_) return;
    // Going from offset 0 to 30 gives -30, which moves the children up.
    const int moved = offset_ - offset;
    offset_ = offset;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->move(child->x(), child->y() + moved);
}

}  // namespace tharn
