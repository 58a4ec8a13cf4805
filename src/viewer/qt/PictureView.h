// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <cstdint>

#include "render/Raster.h"

namespace tharn {

// Shows a raster 1:1 from its top-left corner, never scaled, and reports
// pointer moves in picture pixels: with no button held while the pointer is
// over the control, and with a button held also beyond its edges. The
// raster is the core's; this control only wraps its pixels for display.
class TPictureView final : public QWidget {
    Q_OBJECT

public:
    TPictureView(const Raster& picture, QWidget* parent);

signals:
    void PointerMoved(std::int32_t x, std::int32_t y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    const Raster& picture_;
};

}  // namespace tharn
