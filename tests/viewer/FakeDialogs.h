// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "viewer/qt/ViewerDialogs.h"

namespace tharn::test {

// Answers the window's dialogs from a queue and keeps what was asked.
class TFakeDialogs final : public TViewerDialogs {
public:
    struct Request {
        FileDialogSetup setup;
        QString offered_name;  // the name the dialog was opened with
    };

    // The next dialog's answer: a file name, or a cancel.
    void Answer(const QString& file_name) { answers_.push_back(file_name); }
    void Cancel() { answers_.push_back(std::nullopt); }

    bool RunFileDialog(QWidget*, const FileDialogSetup& setup, QString& file_name) override {
        requests.push_back({setup, file_name});
        if (answers_.empty()) {
            unanswered = true;
            return false;
        }
        const std::optional<QString> answer = answers_.front();
        answers_.pop_front();
        if (!answer) return false;
        file_name = *answer;
        return true;
    }

    void ShowError(QWidget*, const QString& text) override {
        errors.append(text);
        details.append(QString());
    }
    void ShowErrorWithDetails(QWidget*, const QString& text, const QString& shown_details) override {
        errors.append(text);
        details.append(shown_details);
    }

    std::vector<Request> requests;
    QStringList errors;
    QStringList details;  // for each error, what "Show Details..." shows (empty: none)
    bool unanswered = false;  // a dialog came that the test did not expect

private:
    std::deque<std::optional<QString>> answers_;
};

}  // namespace tharn::test
