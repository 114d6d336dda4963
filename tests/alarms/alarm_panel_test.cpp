/*
 * Builds the alarm panel from limits stored in a temporary settings file, then drives it with real
 * key, focus and mouse events and renders it to an image. The tests check start-up readouts, limit
 * fields and grey indicator squares. They check per-indicator blink timers that start at the next
 * paint, extreme texts copied into readouts, clamping of typed limits only on focus-out, spin
 * stepping, and the fixed layout and fonts. The fixture shares one AlarmLimitSet with the panel,
 * so edits made through the panel can be read back from limits.
 */
#include "widgets/alarms/alarm_panel.h"

#include "qt/alarms/alarm_indicators_draw.h"
#include "support/temp_dir.h"
#include "widgets/alarms/spin_button.h"
#include "widgets/common/numeric_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <fstream>

namespace quelm::test {
namespace {

class AlarmPanelTest : public ::testing::Test {
protected:
    // The folder is created first because the temporary documents folder starts empty. The text is
    // written as given, with no parsing.
    void writeSettings(const std::string& text) {
        settings.ensureFolder();
        std::ofstream(settings.file()) << text;
    }

    // The image is filled white before rendering, so any pixel the panel does not paint stays
    // white and cannot pass for grey or red.
    QImage render(CAlarmPanel& panel) {
        QImage image(panel.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        panel.render(&image);
        return image;
    }

    static QColor centreOf(const QImage& image, Indicator indicator) {
        return image.pixelColor(indicatorRect(indicator).center());
    }

    // The user types into a field, one key press a character.
    static void typeInto(QLineEdit& field, const QString& text) {
        for (const QChar c : text) {
            // The key code is 0 and the character travels as the event text, so the field inserts
            // exactly that character as typed input.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&field, &press);
        }
    }
    static void clearField(QLineEdit& field) {
        field.selectAll();
        // With everything selected, one backspace empties the field through the same edit path a
        // user would use.
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, "\b");
        QApplication::sendEvent(&field, &backspace);
    }
    static void leave(QLineEdit& field) {
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&field, &focusOut);
    }

    // The limits as the document reads them from the settings file at start.
    AlarmLimitSet& storedLimits() {
        // Each call rereads the file, so it must come after writeSettings. It returns the
        // fixture's member, so the panel edits limits that the test can inspect.
        limits.load(readAlarmLimitTexts(settings));
        return limits;
    }

    // Declaration order matters: settings is built from docs.path(), so docs must be declared, and
    // so constructed, before it.
    TempDir docs;
    SettingsFile settings{docs.path()};
    AlarmLimitSet limits;
};

const QColor kGrey(181, 181, 181);
const QColor kRed(255, 0, 0);
const QColor kLight(240, 240, 240);

TEST_F(AlarmPanelTest, AtStartReadoutsEmptySquaresGreyFieldsShowStoredLimits) {
    // Only Hi1 and Low2 are stored. Hi1 keeps its text "150" unreformatted. IrTHigh is absent and
    // falls back to "940.0". Low2 is present but empty, so its field stays empty and its limit
    // becomes 0.
    writeSettings("[Alarmhi1Info]\nHi1 limit=150\n[Alarmlow2Info]\nLow2 limit=\n");
    CAlarmPanel panel(storedLimits());
    for (std::size_t row = 0; row < 3; ++row) {
        EXPECT_TRUE(panel.maxReadout(row)->text().isEmpty());
        EXPECT_TRUE(panel.minReadout(row)->text().isEmpty());
    }
    EXPECT_EQ(panel.limitField(LimitField::AirTHigh)->text(), "150") << "kept as stored";
    EXPECT_EQ(panel.limitField(LimitField::IrTHigh)->text(), "940.0");
    EXPECT_EQ(panel.limitField(LimitField::IrTLow)->text(), "") << "present but empty";
    EXPECT_FLOAT_EQ(limits.limits().airTHigh, 150.0f);
    EXPECT_FLOAT_EQ(limits.limits().irTLow, 0.0f);

    const QImage image = render(panel);
    for (std::size_t i = 0; i < kIndicatorCount; ++i) {
        EXPECT_EQ(centreOf(image, static_cast<Indicator>(i)), kGrey) << i;
    }
}

TEST_F(AlarmPanelTest, AlarmSquareBlinksWithItsOwnTimerFromTheNextPaint) {
    CAlarmPanel panel(storedLimits());
    render(panel);
    AlarmFlags flags;
    flags.irTHigh = true;
    panel.alarmFlagsChanged(flags);
    // Raising a flag alone does not start the timer; the next render does.
    EXPECT_FALSE(panel.blinkTimer(Indicator::IrTHigh).isActive()) << "starts at the repaint";

    QImage image = render(panel);
    EXPECT_TRUE(panel.blinkTimer(Indicator::IrTHigh).isActive());
    EXPECT_EQ(panel.blinkTimer(Indicator::IrTHigh).interval(), kBlinkPeriodMs);
    EXPECT_FALSE(panel.blinkTimer(Indicator::AirTHigh).isActive());
    // The first paint after the timer starts is still grey. Each blinkTick then flips the square:
    // red, then kLight, then red again.
    EXPECT_EQ(centreOf(image, Indicator::IrTHigh), kGrey);

    panel.blinkTick(Indicator::IrTHigh);
    image = render(panel);
    EXPECT_EQ(centreOf(image, Indicator::IrTHigh), kRed);
    EXPECT_EQ(centreOf(image, Indicator::AirTHigh), kGrey);
    const QRect square = indicatorRect(Indicator::IrTHigh);
    // A 15 by 15 square at (378, 38) has its inclusive bottom-right at (392, 52), so the pixel at
    // (393, 53) lies outside it.
    EXPECT_EQ(square, QRect(378, 38, 15, 15));
    EXPECT_EQ(image.pixelColor(square.topLeft()), kRed);
    EXPECT_EQ(image.pixelColor(square.bottomRight()), kRed);
    EXPECT_NE(image.pixelColor(square.bottomRight() + QPoint(1, 1)), kRed) << "15 pixels only";

    panel.blinkTick(Indicator::IrTHigh);
    EXPECT_EQ(centreOf(render(panel), Indicator::IrTHigh), kLight);
    panel.blinkTick(Indicator::IrTHigh);
    EXPECT_EQ(centreOf(render(panel), Indicator::IrTHigh), kRed);

    // Empty flags both stop the timer and return the square to grey.
    panel.alarmFlagsChanged(AlarmFlags{}); // the watchdog clears the alarms
    image = render(panel);
    EXPECT_EQ(centreOf(image, Indicator::IrTHigh), kGrey);
    EXPECT_FALSE(panel.blinkTimer(Indicator::IrTHigh).isActive());
}

TEST_F(AlarmPanelTest, ExtremeTextsReachTheReadouts) {
    CAlarmPanel panel(storedLimits());
    ExtremeTexts texts;
    texts.airTMax = "25.3 C";
    texts.irTMin = "-OL";
    texts.airVMax = "3.21m/s";
    panel.showExtremes(texts);
    // Row 0 holds the air temperature readouts, row 1 IRT and row 2 air velocity. A text left
    // unset, such as airTMin, shows as empty.
    EXPECT_EQ(panel.maxReadout(0)->text(), "25.3 C");
    EXPECT_EQ(panel.minReadout(1)->text(), "-OL");
    EXPECT_EQ(panel.maxReadout(2)->text(), "3.21m/s");
    EXPECT_EQ(panel.minReadout(0)->text(), "");
}

TEST_F(AlarmPanelTest, TypingIsUnclampedUntilTheFieldIsLeft) {
    CAlarmPanel panel(storedLimits());
    CNumericEdit& field = *panel.limitField(LimitField::AirTHigh);
    clearField(field);
    typeInto(field, "1000");
    // While typing, the limit follows the text unclamped, so 1000 is accepted until the field is
    // left.
    EXPECT_FLOAT_EQ(limits.limits().airTHigh, 1000.0f);
    EXPECT_EQ(panel.limitTexts()[0], "1000");
    leave(field);
    // Leaving the field clamps 1000 down to 140, and the text is rewritten with one decimal.
    EXPECT_FLOAT_EQ(limits.limits().airTHigh, 140.0f);
    EXPECT_EQ(field.text(), "140.0");
    EXPECT_EQ(panel.limitTexts()[0], "140.0");
}

TEST_F(AlarmPanelTest, IrTLowLeftAt600Becomes500ThenSpinsOn) {
    CAlarmPanel panel(storedLimits());
    CNumericEdit& field = *panel.limitField(LimitField::IrTLow);
    clearField(field);
    typeInto(field, "600");
    leave(field);
    // 600 is above the IrTLow range, so leaving the field clamps it to 500.0.
    EXPECT_EQ(field.text(), "500.0");

    // The up arrow key in the field and a click on the upper half both step up.
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(&field, &up);
    EXPECT_EQ(field.text(), "500.1");
    CSpinButton& spin = *panel.spinButton(LimitField::IrTLow);
    // A point 2 pixels from the top falls in the spin button's upper half, which steps up by 0.1.
    const QPointF upperHalf(spin.width() / 2.0, 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, upperHalf, spin.mapToGlobal(upperHalf),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&spin, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, upperHalf, spin.mapToGlobal(upperHalf),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&spin, &release);
    EXPECT_EQ(field.text(), "500.2");
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&field, &down);
    EXPECT_EQ(field.text(), "500.1");
    // A tolerance is used because three 0.1 steps in float do not land exactly on 500.1.
    EXPECT_NEAR(limits.limits().irTLow, 500.1f, 1e-3);
}

TEST_F(AlarmPanelTest, ControlsSitAtTheTemplateLayoutWithAttachedSpins) {
    CAlarmPanel panel(storedLimits());
    EXPECT_EQ(panel.size(), QSize(862, 94));
    EXPECT_EQ(panel.maxReadout(0)->geometry(), QRect(88, 0, 92, 24));
    EXPECT_EQ(panel.minReadout(2)->geometry(), QRect(216, 64, 92, 24));
    EXPECT_EQ(panel.limitField(LimitField::AirTHigh)->geometry(), QRect(566, 0, 48, 24));
    EXPECT_EQ(panel.spinButton(LimitField::AirTHigh)->geometry(), QRect(614, 0, 18, 24));
    EXPECT_EQ(panel.limitField(LimitField::AirVLow)->geometry(), QRect(704, 64, 60, 24));
    EXPECT_EQ(panel.spinButton(LimitField::AirVLow)->geometry(), QRect(764, 64, 18, 24));

    QLabel* irtLabel = nullptr;
    for (auto* label : panel.findChildren<QLabel*>()) {
        // The match is on the exact text, trailing spaces included. If several labels match, the
        // last one found is used.
        if (label->text() == "IRT :   ") {
            irtLabel = label;
        }
    }
    ASSERT_NE(irtLabel, nullptr);
    EXPECT_EQ(irtLabel->geometry().topLeft(), QPoint(2, 36));
    EXPECT_EQ(irtLabel->font().pixelSize(), 14);
    // "black ROMAN" is no installed face; its substitute keeps a readable weight.
    EXPECT_EQ(irtLabel->font().weight(), QFont::Normal);
    EXPECT_EQ(panel.limitField(LimitField::IrTHigh)->font().pixelSize(), 12);
    EXPECT_EQ(panel.maxReadout(1)->font().family(), "Arial");
    EXPECT_EQ(panel.maxReadout(1)->font().weight(), QFont::Medium);
    EXPECT_EQ(panel.limitField(LimitField::IrTHigh)->palette().color(QPalette::Base), kLight);
}

} // namespace
} // namespace quelm::test
