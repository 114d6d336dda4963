/*
 * Exercises CMeterPanel as a Qt widget. Key buttons are placed from the key table inside the
 * contents rectangle, and clicks and double clicks become packets on a FakePortWriter. The tests
 * also cover the hand cursor while a key is held, refused writes reaching an error callback, and
 * the display's blinking and partial repaint. The fixture wires in the writer, an error collector
 * and an offline flag the panel polls through a callback, so each test steers the panel by
 * changing fixture fields.
 */
#include "meter/fake_port_writer.h"
#include "widgets/meter/meter_key_button.h"
#include "widgets/meter/meter_panel.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace quelm {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Turns a fixed-size packet into the byte vector the fake writer stores, so expected packets
// compare with what was written.
Bytes bytesOf(const CommandPacket& p) {
    return {p.begin(), p.end()};
}

class MeterPanelTest : public testing::Test {
protected:
    MeterPanelTest() {
        panel.resize(228, 800);
        panel.setPortWriter(&port);
        panel.setErrorReporter([this](const QString& m) { errors.push_back(m); });
        // The panel asks this callback for the offline state, so changing offline takes effect at
        // the next paint.
        panel.setOfflineSource([this] { return offline; });
    }

    // Finds the button for a key by searching the panel's buttons, returning nullptr when none
    // matches.
    CMeterKeyButton* button(MeterKey key) const {
        for (CMeterKeyButton* b : panel.keys()) {
            if (b->key() == key) {
                return b;
            }
        }
        return nullptr;
    }

    // Qt delivers a double click as a click, a double-click event and a release; from that
    // sequence the panel sends two presses and then the double-click packet.
    void doubleClick(MeterKey key) {
        CMeterKeyButton* b = button(key);
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::mouseDClick(b, Qt::LeftButton);
        QTest::mouseRelease(b, Qt::LeftButton);
    }

    FakePortWriter port;
    std::vector<QString> errors;
    bool offline = false;
    CMeterPanel panel{nullptr};
};

TEST_F(MeterPanelTest, KeysSitAtTheirPlacesInsideTheSunkenEdge) {
    // contentsRect excludes the sunken frame, so key positions in the table are relative to its
    // top-left corner.
    const QPoint client = panel.contentsRect().topLeft();
    ASSERT_EQ(panel.keys().size(), meterKeyPlaces().size());
    for (const MeterKeyPlace& def : meterKeyPlaces()) {
        EXPECT_EQ(button(def.key)->geometry(),
                  QRect(client + QPoint(def.x, def.y), QSize(def.width, def.height)))
            << def.name;
    }
}

TEST_F(MeterPanelTest, PressSendsTheKeysPacket) {
    QTest::mouseClick(button(MeterKey::Units), Qt::LeftButton);
    QTest::mouseClick(button(MeterKey::Area), Qt::LeftButton);
    EXPECT_EQ(port.written, (std::vector<Bytes>{
                                {0xFF, 0xAA, 0x55, 0x6B, 0x28, 0x00, 0x00, 0x00, 0x93, 0x00, 0xFF},
                                {0xFF, 0xAA, 0x55, 0x6B, 0x46, 0x46, 0x00, 0x00, 0xF7, 0x00, 0xFF},
                            }));
    EXPECT_TRUE(errors.empty());
}

TEST_F(MeterPanelTest, DoubleClickPressesTwiceThenSendsTheDoublePacket) {
    doubleClick(MeterKey::Units);
    const Bytes press = bytesOf(pressPacket(MeterKey::Units));
    EXPECT_EQ(port.written,
              (std::vector<Bytes>{press, press, bytesOf(*doubleClickPacket(MeterKey::Units))}));

    // Keys without a second function send only their presses.
    port.written.clear();
    doubleClick(MeterKey::PowerOff);
    const Bytes off = bytesOf(pressPacket(MeterKey::PowerOff));
    EXPECT_EQ(port.written, (std::vector<Bytes>{off, off}));
}

TEST_F(MeterPanelTest, HandCursorWhileAKeyIsDown) {
    CMeterKeyButton* b = button(MeterKey::Average);
    QTest::mousePress(b, Qt::LeftButton);
    // WA_SetCursor is set only while a cursor of the button's own is in force, so after release
    // the button falls back to its parent's cursor.
    EXPECT_TRUE(b->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseRelease(b, Qt::LeftButton);
    EXPECT_FALSE(b->testAttribute(Qt::WA_SetCursor));
}

TEST_F(MeterPanelTest, RefusedWriteIsReportedWithItsText) {
    port.refusal = "Port not open";
    QTest::mouseClick(button(MeterKey::IrTemp), Qt::LeftButton);
    EXPECT_EQ(errors, std::vector<QString>{QStringLiteral("Port not open")});

    // With no writer at all the panel reports its own not-open text instead of a writer's refusal.
    panel.setPortWriter(nullptr);
    QTest::mouseClick(button(MeterKey::IrTemp), Qt::LeftButton);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1], QStringLiteral("The serial port is not open."));
}

TEST_F(MeterPanelTest, ShowReadingKeepsTheTextsAndBlinksOnlyOnlineInAreaMode) {
    MeterReading reading;
    reading.texts.mainValue = "012.5";
    reading.texts.mode = "AREA";
    reading.backlight = true;
    reading.areaDigit = 1;
    panel.showReading(reading);
    EXPECT_EQ(panel.displayState().texts, reading.texts);
    EXPECT_TRUE(panel.displayState().backlight);

    // grab paints the widget, and painting is where the blink starts or stops.
    panel.grab(); // paints
    EXPECT_TRUE(panel.blinkActive());
    EXPECT_FALSE(panel.displayState().hiddenDigit);

    panel.blinkTick(); // shown
    panel.blinkTick(); // hidden
    panel.grab();
    EXPECT_EQ(panel.displayState().hiddenDigit, (DisplayCell{69, 200, 18, 75}));

    // Offline stops the blink even in area mode.
    offline = true;
    panel.grab();
    EXPECT_TRUE(panel.displayState().offline);
    EXPECT_FALSE(panel.blinkActive());

    offline = false;
    // A mode other than AREA does not blink, even online.
    reading.texts.mode = "VEL ";
    panel.showReading(reading);
    panel.grab();
    EXPECT_FALSE(panel.blinkActive());
}

// A frame repaints the display alone, with no meter picture laid under it: the
// display must cover its whole area by itself, lit, unlit and offline.
TEST_F(MeterPanelTest, ARepaintOfTheDisplayAloneShowsWhatAWholePaintShows) {
    MeterReading reading;
    reading.texts.mainValue = "012.5";
    reading.texts.mode = "VEL ";
    const QRect display = panel.displayRect();
    // Qt draws the large digits' edges a little differently at their very first
    // paint in a process than at every later one: the comparison starts after it.
    panel.showReading(reading);
    panel.grab();
    for (const bool backlight : {false, true}) {
        for (const bool meterOffline : {false, true}) {
            reading.backlight = backlight;
            offline = meterOffline;
            panel.showReading(reading);
            const QImage whole = panel.grab().toImage();
            // The part image starts magenta, so any pixel the display repaint leaves unpainted
            // shows as a mismatch.
            QImage part(whole.size(), whole.format());
            part.fill(Qt::magenta);
            // Renders only the display region, as a frame-driven repaint would.
            panel.render(&part, display.topLeft(), QRegion(display), QWidget::RenderFlags());
            EXPECT_EQ(part.copy(display), whole.copy(display))
                << "backlight " << backlight << ", offline " << meterOffline;
            // The pixel just above and left of the display must stay magenta, showing that render
            // kept to the region.
            EXPECT_EQ(part.pixelColor(display.topLeft() - QPoint(1, 1)), QColor(Qt::magenta))
                << "the repaint stays inside the display";
        }
    }
}

} // namespace
} // namespace quelm
