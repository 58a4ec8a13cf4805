// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <cstdint>

#include "render/Raster.h"

class QScrollBar;

namespace tharn {

// Shows a raster from its top-left corner, enlarged by a whole zoom factor
// with square pixels (never smoothed; on a high-DPI screen each picture
// pixel covers whole device pixels), and scrolls where the zoomed picture
// is larger than the control. Reports pointer moves in picture pixels: with
// no button held while the pointer is over the control, and with a button
// held also beyond its edges. The raster is the core's; this control only
// wraps its pixels for display.
class TPictureView final : public QWidget {
    Q_OBJECT

public:
    TPictureView(const Raster& picture, QWidget* parent);

    int Zoom() const { return zoom_; }
    void SetZoom(int zoom);
    // To be called when the raster changed its size.
    void PictureResized();
    // How far the picture is scrolled, in the control's units.
    QPoint ScrollOffset() const;

signals:
    void PointerMoved(std::int32_t x, std::int32_t y);
    // The left button pressed, released or double-clicked over the picture.
    void PointerPressed(std::int32_t x, std::int32_t y);
    void PointerReleased(std::int32_t x, std::int32_t y);
    void PointerDoubleClicked(std::int32_t x, std::int32_t y);
    // Ctrl + wheel: zoom in (positive) or out by steps.
    void ZoomRequested(int steps);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void UpdateScrollBars();
    // The event's position in picture pixels.
    std::int32_t PictureX(const QMouseEvent* event) const;
    std::int32_t PictureY(const QMouseEvent* event) const;
    QSize ZoomedSize() const;

    const Raster& picture_;
    int zoom_ = 1;
    QScrollBar* horizontal_ = nullptr;
    QScrollBar* vertical_ = nullptr;
};

}  // namespace tharn
