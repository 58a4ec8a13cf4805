// SPDX-License-Identifier: MIT
// TDEFShowForm: the DEF content window, which shows the scene text.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace tharn {

class TMainForm;

// The content window: the open scene as scene definition text, a copy of the
// main window's DEFText made at each refresh. Closing it in any way hides it
// and clears the main window's "Show DEF content" box.
class TDEFShowForm final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 665;
    static constexpr int kClientHeight = 453;
    static constexpr int kMemoBottomMargin = 4;

    // Created after the main window, which then knows it; hidden at first.
    explicit TDEFShowForm(TMainForm& main_form);
    ~TDEFShowForm() override;

    // Replaces the text with the lines and shows the window if it is hidden;
    // a shown window keeps its place in the stacking order.
    void ShowLines(const std::vector<std::string>& lines);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormClose();
    void PlaceOverMainForm();

    TMainForm& main_form_;
    QPlainTextEdit* memo_ = nullptr;
    bool placed_ = false;
};

}  // namespace tharn
