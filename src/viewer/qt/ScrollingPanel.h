// SPDX-License-Identifier: MIT
#pragma once

#include <QFrame>

class QScrollBar;

namespace tharn {

// A panel of controls placed at fixed spots that scrolls them up and down
// when it is lower than they need, with a scroll bar at its right edge and
// the wheel. The controls stay its own children at their described places
// (scrolled by the offset), and a control that gets the keyboard focus is
// scrolled into view.
class TScrollingPanel final : public QFrame {
    Q_OBJECT

public:
    explicit TScrollingPanel(QWidget* parent);

    // The height the controls need: the bottom of the lowest and its margin.
    void SetContentHeight(int height);
    // Scrolls as little as it takes to show the child whole.
    void EnsureVisible(const QWidget* child);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void UpdateScrollBar();
    void ScrollTo(int offset);

    QScrollBar* scroll_bar_ = nullptr;
    int content_height_ = 0;
    int offset_ = 0;
};

}  // namespace tharn
