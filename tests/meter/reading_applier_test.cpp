/*
 * Drives the reading applier against one recording object that stands in for all four consumers
 * and logs each call by name. The tests show the order in which a decoded frame reaches recording,
 * display, battery and alarms, with the end-of-receive call last. The same end call comes alone
 * when the bytes are not a frame. The alarm clear and recording stop calls pass straight through,
 * and an applier with no consumers still keeps its own state.
 */
#include "core/meter/reading_applier.h"

#include "support/frame_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelm {
namespace {

using test::FrameBuilder;

// Records every call in order, so the test sees what each consumer got and when.
struct RecordingSinks : RecordingSink, MeterDisplaySink, AlarmSink, BatterySink {
    // One entry per call, in call order; the battery entry carries its text so the value shown is
    // checked too.
    std::vector<std::string> calls;
    // Value-initialised so a test that reads it before any reading sees zeros.
    ChannelValues lastValues{};
    CalendarTime lastTime = 0;
    RunningExtremes lastExtremes;

    void acceptReading(const ChannelValues& v, CalendarTime t) override {
        calls.push_back("record");
        lastValues = v;
        lastTime = t;
    }
    void endReceiveEvent() override { calls.push_back("end"); }
    void stopForLinkLoss() override { calls.push_back("stop"); }
    void showReading(const MeterReading&) override { calls.push_back("display"); }
    void readingArrived(const ChannelValues&, const DisplayUnitState&,
                        const RunningExtremes& e) override {
        calls.push_back("alarms");
        lastExtremes = e;
    }
    void clearAlarms() override { calls.push_back("clearAlarms"); }
    void showBattery(const std::string& text) override { calls.push_back("battery:" + text); }

    // Passes this one object as each of the four consumers, so a single log holds every call in
    // its true order.
    ReadingSinks all() { return {this, this, this, this}; }
};

TEST(ReadingApplier, FrameReachesEveryConsumerThenCapacityCheck) {
    RecordingSinks sinks;
    ReadingApplier applier(sinks.all());
    // A frame with only air temperature set, 21.5, stamped 1234; both must reach the record call
    // unchanged.
    const auto reading = applier.apply(FrameBuilder().real(frame::kAirT, 21.5f).bytes(), 1234);
    ASSERT_TRUE(reading.ok());
    const std::vector<std::string> expected = {"record", "display", "battery:Normal", "alarms",
                                               "end"};
    EXPECT_EQ(sinks.calls, expected);
    EXPECT_EQ(sinks.lastValues[AirT], 21.5f);
    EXPECT_EQ(sinks.lastTime, 1234);
    // After a single reading the running maximum is that reading, 21.5.
    EXPECT_EQ(sinks.lastExtremes.airTMax, 21.5f);
}

TEST(ReadingApplier, NonFrameRunsOnlyTheCapacityCheck) {
    RecordingSinks sinks;
    ReadingApplier applier(sinks.all());
    // Neither empty bytes nor 60 zero bytes form a frame.
    for (const std::vector<std::uint8_t>& bytes :
         {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>(60, 0x00)}) {
        sinks.calls.clear();
        EXPECT_FALSE(applier.apply(bytes, 0).ok());
        // Only "end": no consumer hears of a failed frame, but the end-of-receive step still runs.
        EXPECT_EQ(sinks.calls, std::vector<std::string>{"end"});
    }
}

TEST(ReadingApplier, WatchdogReachesTheAlarmsAndTheRecording) {
    RecordingSinks sinks;
    ReadingApplier applier(sinks.all());
    // Each call reaches its consumer in the order made.
    applier.clearAlarms();
    applier.stopRecording();
    EXPECT_EQ(sinks.calls, (std::vector<std::string>{"clearAlarms", "stop"}));
}

TEST(ReadingApplier, WorksWithoutConsumers) {
    // Built with no consumers at all; apply() must still succeed and update the applier's own
    // state.
    ReadingApplier applier;
    EXPECT_TRUE(applier.apply(FrameBuilder().bytes(), 0).ok());
    // The builder's default frame leaves the air temperature maximum at 22.0.
    EXPECT_EQ(applier.state().extremes.airTMax, 22.0f);
}

} // namespace
} // namespace quelm
