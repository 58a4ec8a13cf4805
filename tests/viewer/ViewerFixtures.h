// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QString>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "render/TTFixture.h"
#include "support/TestSupport.h"
#include "viewer/ViewerState.h"
#include "viewer/qt/DEFContent.h"
#include "viewer/qt/MainForm.h"
#include "viewer/qt/PictureView.h"
#include "viewer/FakeDialogs.h"

namespace tharn::test {

// A scene whose background is rooms\hall beside it: 320 x 200, rails, two
// overlapping hotspots and one in the corner, with Windows-1252 texts.
inline const std::string kHallScene =
    "scenefile v5_00\n"
    "scene: hall\n"
    "artbase: \"rooms\\hall\"\n"
    "rails { (20, 180) (150, 170) (300, 185) }\n"
    "hotspots {\n"
    "  { 100, 40, 130, 50, name: \"door\", verb: \"use\", prep: \"with\", feet_x: 115, feet_y: 150, facing: 3 }\n"
    "  { 125, 45, 140, 60, name: \"caf\xE9\", prep: \"\x01\x03\x04\x05\", verb: \"\x80\" }\n"
    "  { 0, 0, 9, 9, facing: 7 }\n"
    "}\n";

inline TTPicture HallBackground() { return PatternPicture(320, 200, 64, 64); }

// A folder of scene files and backgrounds.
class SceneFolder {
public:
    QString PathOf(const std::string& name) const { return QString::fromStdString((dir_ / name).string()); }
    QString WriteScene(const std::string& name, const std::string& text) const {
        WriteFileText(dir_ / name, text);
        return PathOf(name);
    }
    void WriteBackground(const std::string& name, const TTPicture& picture, int missing_tiles = 0) const {
        std::filesystem::create_directories((dir_ / name).parent_path());
        WriteFileBytes(dir_ / name, EncodeTT(picture, missing_tiles));
    }
    // The hall scene with its background in place.
    QString WriteHall() const {
        WriteBackground("rooms/hall.tt", HallBackground());
        return WriteScene("hall.def", kHallScene);
    }
    const std::filesystem::path& Path() const { return dir_.Path(); }

private:
    TempDir dir_;
};

// The program's two windows over a fresh state, with answered dialogs, as
// ScenePeek creates them: the main window first, shown; the content window
// second, hidden. Given settings (a test's own file, never the user's), the
// main window uses them from before it is shown, as the program does.
class ViewerWindows {
public:
    explicit ViewerWindows(QSettings* settings = nullptr)
        : main_form_(std::make_unique<TMainForm>(state_, dialogs_)),
          def_show_form_(std::make_unique<TDEFShowForm>(*main_form_)) {
        if (settings != nullptr) main_form_->UseSettings(settings);
        main_form_->show();
    }
    ~ViewerWindows() {
        def_show_form_.reset();
        main_form_.reset();
    }

    TViewerState& State() { return state_; }
    TFakeDialogs& Dialogs() { return dialogs_; }
    TMainForm& Main() { return *main_form_; }
    TDEFShowForm& Content() { return *def_show_form_; }

    template <typename Control>
    Control* Find(const char* name) const {
        return main_form_->findChild<Control*>(name);
    }
    QCheckBox* Box(const char* name) const { return Find<QCheckBox>(name); }
    TPictureView* Image() const { return Find<TPictureView>("Image"); }
    QPlainTextEdit* Memo() const { return def_show_form_->findChild<QPlainTextEdit*>("DEFMemo"); }

    void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    void Open(const QString& file_name) {
        dialogs_.Answer(file_name);
        Click("OpenDEFButton");
    }
    // A pointer move over the picture as the window system reports it; with
    // a button held, the picture keeps getting the moves beyond its edges.
    void MovePointer(int x, int y, Qt::MouseButtons held = Qt::NoButton) {
        const QPointF position(x, y);
        QMouseEvent move(QEvent::MouseMove, position, Image()->mapToGlobal(position), Qt::NoButton, held,
                         Qt::NoModifier);
        QApplication::sendEvent(Image(), &move);
    }

private:
    TViewerState state_;
    TFakeDialogs dialogs_;
    std::unique_ptr<TMainForm> main_form_;
    std::unique_ptr<TDEFShowForm> def_show_form_;
};

}  // namespace tharn::test
