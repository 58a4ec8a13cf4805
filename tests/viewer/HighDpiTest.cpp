// SPDX-License-Identifier: MIT
// The picture on a screen of scale factor 2 (this class's ctest entry sets
// QT_SCALE_FACTOR=2): each picture pixel covers whole device pixels, 2 x 2
// at zoom 1 and 6 x 6 at zoom 3, never a blurred mix of its neighbours.
#include <QScreen>
#include <QTest>
#include <algorithm>

#include "viewer/ViewerFixtures.h"
#include "viewer/ViewerTests.h"

namespace tharn::test {

class THighDpiTest : public QObject {
    Q_OBJECT

private slots:
    void picturePixelsCoverWholeDevicePixels();
};

void THighDpiTest::picturePixelsCoverWholeDevicePixels() {
    SceneFolder folder;
    ViewerWindows windows;
    windows.Main().OpenFile(folder.WriteHall());
    // Logical pixels as at scale 1, capped at what the screen leaves beside
    // the frame (half of its device pixels each way).
    const QSize available = windows.Main().screen()->availableGeometry().size() -
                            (windows.Main().frameGeometry().size() - windows.Main().size()) -
                            QSize(0, TMainForm::kMenuBarHeight);
    QCOMPARE(windows.Main().ClientSize(), QSize(std::min(482, available.width()), std::min(219, available.height())));
    const qreal scale = windows.Image()->devicePixelRatioF();
    if (scale != 2.0) QSKIP("the screen's scale factor is not 2 (QT_SCALE_FACTOR unset?)");
    const Raster& picture = windows.Main().Picture();
    for (int zoom : {1, 3}) {
        windows.Main().SetZoom(zoom);
        const QImage shown = windows.Image()->grab(QRect(0, 0, 60 * zoom, 40 * zoom)).toImage();
        const int cover = 2 * zoom;  // device pixels per picture pixel across
        QCOMPARE(shown.width(), 60 * cover);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                for (int corner : {0, cover - 1}) {
                    QCOMPARE(shown.pixel(x * cover + corner, y * cover) & 0xFFFFFFu, picture.Pixel(x, y));
                    QCOMPARE(shown.pixel(x * cover, y * cover + corner) & 0xFFFFFFu, picture.Pixel(x, y));
                }
    }
    // The pointer still counts picture pixels.
    windows.MovePointer(31, 31);
    QCOMPARE(windows.Main().StatusText(), QString("X: 10, Y: 10"));
}

int RunHighDpiTests(int argc, char** argv) {
    THighDpiTest tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace tharn::test

#include "HighDpiTest.moc"
