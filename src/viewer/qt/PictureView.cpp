// SPDX-License-Identifier: MIT
#include "viewer/qt/PictureView.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <limits>

namespace tharn {

namespace {

std::int32_t PictureCoordinate(double position) {
    const double pixel = std::floor(position);
    if (pixel <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (pixel >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(pixel);
}

}  // namespace

TPictureView::TPictureView(const Raster& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
    setMouseTracking(true);
}

void TPictureView::paintEvent(QPaintEvent*) {
    if (picture_.Empty()) return;
    const QImage shown(reinterpret_cast<const uchar*>(picture_.Data()), picture_.Width(), picture_.Height(),
                       static_cast<qsizetype>(picture_.Stride()), QImage::Format_RGB32);
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), shown);
}

void TPictureView::mouseMoveEvent(QMouseEvent* event) {
    emit PointerMoved(PictureCoordinate(event->position().x()), PictureCoordinate(event->position().y()));
}

}  // namespace tharn
