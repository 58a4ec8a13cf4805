// SPDX-License-Identifier: MIT
#include "viewer/qt/StatusAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>
#include <algorithm>

namespace tharn {

namespace {

// Gives screen readers the status text through two accessible interfaces, one for the status bar
// and one for the label inside it. Qt calls the factory with a class name and an object, and the
// object names below decide which widgets get these interfaces. Both read the label's text anew at
// each request, so there is no copy to keep in step. AnnounceStatusChange tells listeners about a
// change and has to run after the label has its new text.
const char* const kStatusBarName = "StatusBar";
const char* const kStatusLabelName = "StatusLabel";

// The status bar's text is its accessible value, where a platform carries one.
class TStatusBarAccessible final : public QAccessibleWidget {
public:
    explicit TStatusBarAccessible(QStatusBar* bar) : QAccessibleWidget(bar, QAccessible::StatusBar), bar_(bar) {}
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            // The label is looked up by name at each request, so a bar without one gives an empty
            // value.
            const auto* label = bar_->findChild<QLabel*>(kStatusLabelName);
            return label != nullptr ? label->text() : QString();
        }
        return QAccessibleWidget::text(kind);
    }

private:
    QStatusBar* bar_;
};

// The label's text read through the text interface as well as its name:
// one line without selection or cursor, laid out from the label's left.
class TStatusLabelAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TStatusLabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText), label_(label) {}

    QString text(QAccessible::Text kind) const override {
        // An accessible name set on the label itself takes precedence over its text.
        if (kind == QAccessible::Name && label_->accessibleName().isEmpty()) return label_->text();
        return QAccessibleWidget::text(kind);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: with two base classes, the text interface lies at another address than
        // the widget interface, and a void pointer carries no type to correct that later.
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Equal offsets stand for an empty selection, in line with the count of 0 below.
    void selection(int, int* start_offset, int* end_offset) const override { *start_offset = *end_offset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start_offset, int end_offset) const override {
        const QString shown = label_->text();
        // Offsets out of range are clamped and a negative end means the end of the text. For
        // "Ready", 2 to 99 gives "ady", while 3 to 1 has its end raised to 3 and gives an empty
        // string.
        const int start = std::clamp(start_offset, 0, static_cast<int>(shown.size()));
        const int end = end_offset < 0 ? static_cast<int>(shown.size()) : std::clamp(end_offset, start, static_cast<int>(shown.size()));
        return shown.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(label_->text().size()); }
    QRect characterRect(int offset) const override {
        const QString shown = label_->text();
        // The offset just past the last character is refused too, since no character stands there.
        if (offset < 0 || offset >= shown.size()) return {};
        const QFontMetrics metrics(label_->font());
        const QRect contents = label_->contentsRect();
        // The character starts where the text before it ends: for offset 3 that is the width of
        // the first three characters, measured in the label's font.
        const int left = contents.left() + metrics.horizontalAdvance(shown.left(offset));
        const QRect local(left, contents.top(), metrics.horizontalAdvance(shown.at(offset)), contents.height());
        // Accessibility clients work in screen coordinates, so the corner is mapped to the screen
        // while the size stays as it is.
        return QRect(label_->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        // characterRect already answers in screen coordinates, so the point is compared without
        // mapping. Each step measures the text again, which suits a single short line.
        for (int offset = 0; offset < characterCount(); ++offset)
            if (characterRect(offset).contains(point)) return offset;
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start_offset, int* end_offset) const override {
        *start_offset = 0;
        *end_offset = characterCount();
        // No attributes, reported for one run that covers the whole text.
        return {};
    }

private:
    QLabel* label_;
};

// The class name is checked before each cast, which is what makes the static_cast valid. Returning
// null leaves the object to Qt's other factories, so other labels and status bars keep their usual
// interfaces. Qt owns the interface that is returned.
QAccessibleInterface* StatusAccessibleFactory(const QString& class_name, QObject* object) {
    if (object == nullptr) return nullptr;
    if (class_name == "QStatusBar" && object->objectName() == kStatusBarName)
        return new TStatusBarAccessible(static_cast<QStatusBar*>(object));
    if (class_name == "QLabel" && object->objectName() == kStatusLabelName)
        return new TStatusLabelAccessible(static_cast<QLabel*>(object));
    return nullptr;
}

}  // namespace

void InstallStatusAccessibility() {
    // A static local is initialised once, so calling this again does not install the factory a
    // second time.
    static const bool installed = [] {
        QAccessible::installFactory(StatusAccessibleFactory);
        return true;
    }();
    (void)installed;
}

// The name's change is what a screen reader announces of a label; the text
// update serves one that follows the text, the value one that reads the bar.
void AnnounceStatusChange(QLabel& label, QStatusBar& bar, const QString& old_text) {
    QAccessibleEvent renamed(&label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    // The change is reported as one replacement at position 0, the whole old text for the whole
    // new one, without working out which part differs.
    QAccessibleTextUpdateEvent updated(&label, 0, old_text, label.text());
    QAccessible::updateAccessibility(&updated);
    // The value belongs to the bar, not the label, so this event names the bar as its source.
    QAccessibleValueChangeEvent changed(&bar, label.text());
    QAccessible::updateAccessibility(&changed);
}

}  // namespace tharn
