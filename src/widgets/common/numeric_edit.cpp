#include "widgets/common/numeric_edit.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace quelm {

namespace {

constexpr char16_t kBackspace = u'\b';

// A key press that types text rather than moving, deleting or running a shortcut.
bool typesCharacters(const QKeyEvent& event) {
    constexpr auto kShortcutModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event.modifiers() & kShortcutModifiers) {
        return false;
    }
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint();
}

} // namespace

CNumericEdit::CNumericEdit(QWidget* parent) : QLineEdit(parent) {}

bool CNumericEdit::passesCharacter(QChar character) {
    const char16_t c = character.unicode();
    return (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == kBackspace;
}

void CNumericEdit::keyPressEvent(QKeyEvent* event) {
    if (typesCharacters(*event)) {
        const QString text = event->text();
        for (const QChar character : text) {
            if (!passesCharacter(character)) {
                event->accept(); // dropped, and not passed on to the panel either
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CNumericEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A context menu opening over the field does not take the focus away.
    if (event->reason() != Qt::PopupFocusReason) {
        emit focusLeft();
    }
}

} // namespace quelm
