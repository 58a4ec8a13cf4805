// SPDX-License-Identifier: MIT
#include "viewer/qt/PictureView.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "viewer/Zoom.h"

namespace tharn {

namespace {

// Paints a raster at a whole-number zoom, scrolled by two bars, and reports mouse positions as
// signals in picture coordinates. UpdateScrollBars derives the bars' visibility and ranges from
// the view's size, the raster's size and the zoom, so it must run after a change to any of them.
// Painting and pointer conversion both take their shift from ScrollOffset, which keeps the pixel
// under the pointer and the reported one in step.
std::int32_t PictureCoordinate(double position, int offset, int zoom) {
    // floor keeps positions just outside the view outside: -0.5 becomes -1, where a plain cast
    // would give 0. With an offset of 10, position 5.7 becomes 15 before the zoom is taken out.
    const double pixel = std::floor(position) + offset;
    // Values beyond the 32-bit range are caught before the cast, which would be undefined for
    // them.
    if (pixel <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (pixel >= std::numeric_limits<std::int32_t>::max()) return PicturePixel(std::numeric_limits<std::int32_t>::max(), zoom);
    return PicturePixel(static_cast<std::int32_t>(pixel), zoom);
}

}  // namespace

TPictureView::TPictureView(const Raster& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
    // Without tracking, Qt sends move events only while a button is held, and the pointer's status
    // needs them all the time.
    setMouseTracking(true);
    horizontal_ = new QScrollBar(Qt::Horizontal, this);
    horizontal_->setObjectName("ImageHorizontalScrollBar");
    vertical_ = new QScrollBar(Qt::Vertical, this);
    vertical_->setObjectName("ImageVerticalScrollBar");
    horizontal_->hide();
    vertical_->hide();
    connect(horizontal_, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    connect(vertical_, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

void TPictureView::SetZoom(int zoom) {
    // Clamping comes before the comparison, so a request past the limit while already at it
    // changes nothing.
    const int kept = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (kept == zoom_) return;
    zoom_ = kept;
    UpdateScrollBars();
    update();
}

void TPictureView::PictureResized() {
    UpdateScrollBars();
    update();
}

QSize TPictureView::ZoomedSize() const {
    const auto scaled = [this](std::int32_t size) {
        // The product is formed in 64 bits and capped, since a large raster's size times the zoom
        // can exceed an int.
        return static_cast<int>(std::min<std::int64_t>(std::int64_t{size} * zoom_, std::numeric_limits<int>::max()));
    };
    return {scaled(picture_.Width()), scaled(picture_.Height())};
}

QPoint TPictureView::ScrollOffset() const {
    // A hidden bar counts as 0 whatever value it still holds, so a picture that fits starts at the
    // view's edge.
    return {horizontal_->isVisible() ? horizontal_->value() : 0, vertical_->isVisible() ? vertical_->value() : 0};
}

// A scroll bar appears only where the zoomed picture does not fit; one bar
// takes room from the other direction, which may then need its bar too.
void TPictureView::UpdateScrollBars() {
    const QSize picture = ZoomedSize();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool need_horizontal = picture.width() > width();
    bool need_vertical = picture.height() > height();
    // Example with a 640 x 480 view, bars 16 wide and a 650 x 470 picture: 650 > 640 needs the
    // horizontal bar, which leaves 464 rows, and 470 > 464 then needs the vertical one too.
    if (need_horizontal && !need_vertical) need_vertical = picture.height() > height() - extent;
    if (need_vertical && !need_horizontal) need_horizontal = picture.width() > width() - extent;
    const int shown_width = width() - (need_vertical ? extent : 0);
    const int shown_height = height() - (need_horizontal ? extent : 0);
    horizontal_->setVisible(need_horizontal);
    vertical_->setVisible(need_vertical);
    horizontal_->setGeometry(0, height() - extent, std::max(0, shown_width), extent);
    vertical_->setGeometry(width() - extent, 0, extent, std::max(0, shown_height));
    // The range is the part that does not fit: in that example 650 - 624 = 26 and 470 - 464 = 6.
    // setRange also pulls a value beyond the new end back, so the view cannot stay scrolled past
    // the picture.
    horizontal_->setRange(0, std::max(0, picture.width() - shown_width));
    vertical_->setRange(0, std::max(0, picture.height() - shown_height));
    horizontal_->setPageStep(std::max(1, shown_width));
    vertical_->setPageStep(std::max(1, shown_height));
    // One step is eight picture pixels at every zoom, so 16 view pixels at zoom 2.
    horizontal_->setSingleStep(zoom_ * 8);
    vertical_->setSingleStep(zoom_ * 8);
}

void TPictureView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateScrollBars();
}

void TPictureView::paintEvent(QPaintEvent*) {
    if (picture_.Empty()) return;
    // QImage wraps the raster's memory without copying it, so the raster must stay unchanged while
    // this method paints. The stride is passed because rows need not follow each other without a
    // gap.
    const QImage shown(reinterpret_cast<const uchar*>(picture_.Data()), picture_.Width(), picture_.Height(),
                       static_cast<qsizetype>(picture_.Stride()), QImage::Format_RGB32);
    QPainter painter(this);
    const QPoint offset = ScrollOffset();
    // With one picture pixel to one device pixel there is nothing to scale.
    if (zoom_ == 1 && devicePixelRatioF() == 1.0) {
        painter.drawImage(-offset, shown);
        return;
    }
    // Without smoothing, Qt scales by repeating pixels: each picture pixel
    // becomes zoom x zoom logical pixels, a whole number of device pixels
    // wherever the screen's scale factor is whole.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(-offset, ZoomedSize()), shown);
}

// The result is not limited to the picture here: Qt keeps sending moves to the view during a drag
// that leaves it.
std::int32_t TPictureView::PictureX(const QMouseEvent* event) const {
    return PictureCoordinate(event->position().x(), ScrollOffset().x(), zoom_);
}

std::int32_t TPictureView::PictureY(const QMouseEvent* event) const {
    return PictureCoordinate(event->position().y(), ScrollOffset().y(), zoom_);
}

void TPictureView::mouseMoveEvent(QMouseEvent* event) { emit PointerMoved(PictureX(event), PictureY(event)); }

// Only the left button edits; the others go on to the window (the right
// one opens its context menu).
void TPictureView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    emit PointerPressed(PictureX(event), PictureY(event));
}

void TPictureView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    emit PointerReleased(PictureX(event), PictureY(event));
}

// The second press of a double click arrives here instead of in mousePressEvent, so PointerPressed
// is not emitted for it; its release still comes as usual.
void TPictureView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    emit PointerDoubleClicked(PictureX(event), PictureY(event));
}

void TPictureView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // Qt reports 120 for one notch of a common wheel, so -240 asks for two zoom steps down.
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0) emit ZoomRequested(steps);
        event->accept();
        return;
    }
    QScrollBar* bar = (event->modifiers() & Qt::ShiftModifier) ? horizontal_ : vertical_;
    if (bar->isVisible()) {
        // A positive delta scrolls back towards the start: at zoom 2, one notch takes a value of
        // 100 to 84. setValue keeps the result within the range.
        bar->setValue(bar->value() - event->angleDelta().y() / 120 * bar->singleStep());
        event->accept();
        return;
    }
    // With no bar to move, the event goes on to the parent widget.
    event->ignore();
}

}  // namespace tharn
