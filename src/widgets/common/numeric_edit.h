#pragma once
// An edit field that takes only what a number is typed with: the digits, "-",
// "." and backspace. Other typed characters are dropped without a sound;
// pasted text is not filtered.

#include <QLineEdit>

namespace quelm {

class CNumericEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CNumericEdit(QWidget* parent = nullptr);

    // Whether a typed character reaches the field.
    static bool passesCharacter(QChar character);

signals:
    // The field lost the keyboard focus.
    void focusLeft();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace quelm
