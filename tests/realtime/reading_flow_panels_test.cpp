// Frames through the reading applier into the real recording control, graph bar
// and alarm panel, and the watchdog's two calls when the link is lost.

#include "core/meter/reading_applier.h"
#include "qt/alarms/alarm_indicators_draw.h"
#include "realtime/recording_harness.h"
#include "support/frame_builder.h"
#include "support/temp_dir.h"
#include "widgets/alarms/alarm_panel.h"
#include "widgets/common/numeric_edit.h"
#include "widgets/realtime/graph_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>

namespace quelm::test {
namespace {

// Wires a ReadingApplier to the real recording control, alarm monitor and graph bar (as the
// battery sink), with the monitor showing its flags on the alarm panel.
class ReadingFlow : public ::testing::Test {
protected:
    ReadingFlow() {
        monitor.setView(&alarmPanel);
        applier.setSinks(ReadingSinks{
            .recording = &recording.control, .alarms = &monitor, .battery = &graphBar});
    }

    // Renders the panel into an image and reads the pixel at the centre of the indicator; the
    // render is also the repaint that the blink test relies on.
    QColor indicatorColour(Indicator indicator) {
        QImage image(alarmPanel.size(), QImage::Format_RGB32);
        alarmPanel.render(&image);
        return image.pixelColor(indicatorRect(indicator).center());
    }

    TempDir docs;
    SettingsFile settings{docs.path()};
    RecordingHarness recording;
    GraphChannels channels;
    YScale yScale;
    CGraphBar graphBar{recording.control, channels, yScale, settings};
    AlarmLimitSet limits;
    CAlarmPanel alarmPanel{limits};
    // The lambda reads the panel's limit set on every check, so limits edited on the panel after
    // construction apply to the next frame.
    AlarmMonitor monitor{[this] { return limits.limits(); }};
    ReadingApplier applier;
};

TEST_F(ReadingFlow, FramesReachTheStoreTheBatteryReadoutAndTheExtremes) {
    FrameBuilder frame;
    // One frame with the battery-low flag, air temperature 23.5 and air velocity 2.5; the first
    // frame also makes Run available.
    frame.set(frame::kBatteryLow).real(frame::kAirT, 23.5f).real(frame::kAirV, 2.5f);
    ASSERT_TRUE(applier.apply(frame, 100).ok());
    EXPECT_TRUE(recording.control.runEnabled());
    EXPECT_EQ(graphBar.batteryReadout()->text(), "Low");
    EXPECT_EQ(alarmPanel.maxReadout(0)->text(), "23.5 C");
    // The extremes show each value with its unit text; velocity is shown with two decimals.
    EXPECT_EQ(alarmPanel.minReadout(2)->text(), "2.50m/s");

    // Arms a 1 s recording; the next frame starts it and the tick commits that frame's values as
    // sample 0.
    recording.run(1);
    ASSERT_TRUE(applier.apply(frame, 101).ok());
    recording.control.sampleTimerTick();
    ASSERT_EQ(recording.store.sampleCount(), 1);
    EXPECT_EQ(recording.store.sampleAt(0)[AirT], 23.5f);
    EXPECT_EQ(recording.store.sampleAt(0)[AirV], 2.5f);
}

TEST_F(ReadingFlow, AlarmsFollowThePanelLimitsAndTheWatchdogClearsThem) {
    CNumericEdit& airTHigh = *alarmPanel.limitField(LimitField::AirTHigh);
    // The typed limit applies only when focus leaves the field, so a FocusOut event is sent by
    // hand.
    airTHigh.setText("20");
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&airTHigh, &leave);

    FrameBuilder frame;
    frame.real(frame::kAirT, 23.5f);
    ASSERT_TRUE(applier.apply(frame, 100).ok());
    // 23.5 is above the high limit of 20 set through the panel.
    EXPECT_TRUE(monitor.flags().airTHigh);
    indicatorColour(Indicator::AirTHigh); // the repaint starts the blink timer
    EXPECT_TRUE(alarmPanel.blinkTimer(Indicator::AirTHigh).isActive());
    alarmPanel.blinkTick(Indicator::AirTHigh);
    // After one blink tick the indicator is drawn red.
    EXPECT_EQ(indicatorColour(Indicator::AirTHigh), QColor(255, 0, 0));

    recording.run(1);
    ASSERT_TRUE(applier.apply(frame, 101).ok());
    ASSERT_TRUE(recording.control.recording());

    // The watchdog found no frame for a whole period.
    applier.clearAlarms();
    recording.control.stopForLinkLoss();
    // Once the alarms are cleared the indicator is drawn grey and stops blinking; losing the link
    // also disables Run and Stop until the next frame.
    EXPECT_EQ(indicatorColour(Indicator::AirTHigh), QColor(181, 181, 181));
    EXPECT_FALSE(alarmPanel.blinkTimer(Indicator::AirTHigh).isActive());
    EXPECT_FALSE(recording.control.recording());
    EXPECT_FALSE(recording.control.runEnabled());
    EXPECT_FALSE(recording.control.stopEnabled());
}

} // namespace
} // namespace quelm::test
