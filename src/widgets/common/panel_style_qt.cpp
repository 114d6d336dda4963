/*
 * Gives a panel and its controls a single look: the panel background on the Window, Base and
 * Button roles and black text on the matching text roles. It also has helpers that make top-left
 * labels and read-only read-out fields at given rectangles and fonts.
 */
#include "widgets/common/panel_style_qt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace quelm {

void applyPanelColours(QWidget& panel) {
    const QColor background = toQColor(kPanelBackground);
    QPalette palette = panel.palette();
    // Base and Button take the background too, so fields and buttons that inherit the panel's
    // palette blend with it.
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        palette.setColor(role, background);
    }
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, Qt::black);
    }
    panel.setPalette(palette);
    // Without auto-fill the Window colour would not be painted behind the panel.
    panel.setAutoFillBackground(true);
}

void showText(QLineEdit& field, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    // A field whose text is already the same is not written, so its caret and selection stay.
    if (field.text() != shown) {
        field.setText(shown);
    }
}

QLabel* makePanelLabel(const char* text, QRect rect, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(font);
    return label;
}

QLineEdit* makePanelReadout(QRect rect, const QFont& font, QWidget* parent) {
    auto* readout = new QLineEdit(parent);
    readout->setReadOnly(true);
    readout->setGeometry(rect);
    readout->setFont(font);
    return readout;
}

} // namespace quelm
