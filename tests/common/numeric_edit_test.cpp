/*
 * Drives CNumericEdit with key and focus events sent straight to the widget, and checks three
 * things: typed characters are filtered to digits, minus and point; editing keys and paste still
 * work; only a tab focus-out reports leaving the field.
 */
#include "widgets/common/numeric_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

namespace quelm::test {
namespace {

void press(QWidget& widget, int key, const QString& text,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&widget, &event);
}

void typeText(QWidget& widget, const QString& text) {
    for (const QChar c : text) {
        // Key code 0 carries the character only as the event's text, so the filter is tested on
        // the text alone.
        press(widget, 0, QString(c));
    }
}

TEST(NumericEdit, TakesOnlyDigitsMinusAndPoint) {
    CNumericEdit edit;
    // Of these twelve characters only 1, 2, -, . and 3 pass; letters, plus, e, space and comma are
    // dropped, and where minus or point stand is not checked.
    typeText(edit, "a1b2-+.e3 ,x");
    EXPECT_EQ(edit.text(), "12-.3");
}

TEST(NumericEdit, BackspaceAndEditingKeysStillWork) {
    CNumericEdit edit;
    typeText(edit, "123");
    press(edit, Qt::Key_Backspace, "\b");
    EXPECT_EQ(edit.text(), "12");
    // Home then Delete removes the first character, so 12 becomes 2.
    press(edit, Qt::Key_Home, {});
    press(edit, Qt::Key_Delete, {});
    EXPECT_EQ(edit.text(), "2");
}

TEST(NumericEdit, PastedTextIsNotFiltered) {
    CNumericEdit edit;
    QApplication::clipboard()->setText("abc");
    edit.paste();
    EXPECT_EQ(edit.text(), "abc");
}

TEST(NumericEdit, ReportsLeavingTheField) {
    CNumericEdit edit;
    int left = 0;
    QObject::connect(&edit, &CNumericEdit::focusLeft, [&] { ++left; });
    QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &tab);
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(&edit, &popup);
    // Only the tab focus-out counts: a focus loss caused by a popup emits no focusLeft.
    EXPECT_EQ(left, 1);
}

} // namespace
} // namespace quelm::test
