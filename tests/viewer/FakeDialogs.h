// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "viewer/PropertySheet.h"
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

    // The next unsaved-changes question's answer.
    void AnswerUnsaved(UnsavedChoice choice) { unsaved_answers_.push_back(choice); }
    UnsavedChoice AskUnsavedChanges(QWidget*, const QString& text) override {
        unsaved_questions.append(text);
        if (unsaved_answers_.empty()) {
            unanswered = true;
            return UnsavedChoice::kCancel;
        }
        const UnsavedChoice answer = unsaved_answers_.front();
        unsaved_answers_.pop_front();
        return answer;
    }

    // The next property dialog's answer: it fills in the sheet and returns
    // true for OK, or returns false for Cancel.
    using SheetAnswer = std::function<bool(PropertySheet&)>;
    void AnswerSheet(SheetAnswer answer) { sheet_answers_.push_back(std::move(answer)); }
    void CancelSheet() {
        AnswerSheet([](PropertySheet&) { return false; });
    }
    bool RunPropertyDialog(QWidget*, PropertySheet& sheet) override {
        sheets.push_back(sheet);
        if (sheet_answers_.empty()) {
            unanswered = true;
            return false;
        }
        const SheetAnswer answer = sheet_answers_.front();
        sheet_answers_.pop_front();
        return answer(sheet);
    }

    // The next reload question's answer: true for Reload.
    void AnswerReload(bool reload) { reload_answers_.push_back(reload); }
    bool AskReload(QWidget*, const QString& text) override {
        reload_questions.append(text);
        if (reload_answers_.empty()) {
            unanswered = true;
            return false;
        }
        const bool answer = reload_answers_.front();
        reload_answers_.pop_front();
        return answer;
    }

    struct Information {
        QString title;
        QString text;
    };
    void ShowInformation(QWidget*, const QString& title, const QString& text) override {
        informations.push_back({title, text});
    }

    std::vector<Request> requests;
    std::vector<Information> informations;
    QStringList unsaved_questions;
    QStringList reload_questions;
    std::vector<PropertySheet> sheets;  // each property dialog as it was offered
    QStringList errors;
    QStringList details;  // for each error, what "Show Details..." shows (empty: none)
    bool unanswered = false;  // a dialog came that the test did not expect

private:
    std::deque<std::optional<QString>> answers_;
    std::deque<UnsavedChoice> unsaved_answers_;
    std::deque<bool> reload_answers_;
    std::deque<SheetAnswer> sheet_answers_;
};

}  // namespace tharn::test
