// The virtual meter against the program's own decoder: what its keys do, what
// its frames say, when it sends, and the faults it can put on the line.

#include "virtual_meter/command_stream.h"
#include "virtual_meter/meter_faults.h"
#include "virtual_meter/virtual_meter.h"

#include "core/meter/frame_decoder.h"
#include "core/meter/meter_keys.h"

#include <gtest/gtest.h>

namespace quelm::vmeter {
namespace {

// Builds the command bytes for one key: the double-click definition when asked for, else the plain
// press. The double-click optional is dereferenced unchecked, so pass true only for a key that has
// one.
CommandPacket packetOf(MeterKey key, bool doubleClick = false) {
    const auto& definition = meterKeyDefinition(key);
    return packetFor(doubleClick ? *definition.doubleClick : definition.press);
}

// A meter and the decoder state that follows its frames.
class MeterAndDecoder : public ::testing::Test {
protected:
    // Encodes the model's next measurement into frame bytes and decodes them with the state the
    // previous frame left, so each frame is decoded as the next one in a single sequence. A failed
    // decode is recorded as a test failure and yields a default reading, so the caller can go on.
    MeterReading decodeNext() {
        const auto bytes = encodeFrame(model.measure());
        DecodeResult result = decodeFrame(bytes, state);
        EXPECT_TRUE(result.reading.ok()) << result.reading.reason();
        // The state must be carried forward before the next call; a fresh DecoderState each time
        // would decode every frame as if it were the first.
        state = result.state;
        return result.reading.ok() ? result.reading.value() : MeterReading{};
    }
    // Presses each key on the model in the order given, as (key, double-click) pairs, and only
    // then measures and decodes one frame, so several presses can land before a single frame.
    MeterReading afterKeys(std::initializer_list<std::pair<MeterKey, bool>> keys) {
        for (const auto& [key, doubleClick] : keys) {
            model.pressKey(key, doubleClick);
        }
        return decodeNext();
    }

    // Every test gets a fresh fixture, so key presses in one test never carry into another.
    MeterModel model{7};
    DecoderState state;
};

// Two hundred untouched frames: the readings stay within the model's bands, and the display keeps
// its layout from before any key is pressed, which is velocity mode, m/s, Celsius, PC link and no
// count.
TEST_F(MeterAndDecoder, PlainFramesDecodeToPlausibleReadings) {
    for (int i = 0; i < 200; ++i) {
        const MeterReading r = decodeNext();
        EXPECT_NEAR(r.channels[AirT], 22.0f, 2.0f);
        EXPECT_NEAR(r.channels[IrT], 25.0f, 2.0f);
        EXPECT_NEAR(r.channels[AirV], 3.0f, 1.5f);
        // 196.87 turns m/s into ft/min, so area in ft² times it gives cubic feet per minute; at
        // 1.5 ft² and 3 m/s that is about 886 CFM, checked within 1.
        EXPECT_NEAR(r.channels[Cfm], model.areaFt2() * r.channels[AirV] * 196.87f, 1.0f);
        EXPECT_FLOAT_EQ(r.areaFt2, 1.5f);
        EXPECT_EQ(r.texts.mode, "VEL");
        EXPECT_EQ(r.texts.link, "PC-LINK");
        EXPECT_EQ(r.texts.mainUnit, "m/s");
        EXPECT_EQ(r.texts.tempLabel, "C");
        // Five spaces: the count field is blank while no count is shown.
        EXPECT_EQ(r.texts.upperCount, "     ");
        EXPECT_EQ(r.batteryText, "Normal");
    }
}

// Each single press of Units moves the main unit one step along a cycle of seven (m/s, ft/min,
// km/h, MPH, knots, CFM, CMM) and wraps back to m/s; the two flow units also switch the mode to
// FLOW.
TEST_F(MeterAndDecoder, UnitsKeyCyclesVelocityAndFlowUnits) {
    // MPH is checked as a literal at its own step, so the array skips it and expected[2] is the
    // unit that follows it.
    const char* expected[] = {"ft/min", "km/h", "knots" /* after MPH */, "CFM", "CMM", "m/s"};
    EXPECT_EQ(afterKeys({{MeterKey::Units, false}}).texts.mainUnit, expected[0]);
    EXPECT_EQ(afterKeys({{MeterKey::Units, false}}).texts.mainUnit, expected[1]);
    EXPECT_EQ(afterKeys({{MeterKey::Units, false}}).texts.mainUnit, "MPH");
    EXPECT_EQ(afterKeys({{MeterKey::Units, false}}).texts.mainUnit, expected[2]);
    const MeterReading cfm = afterKeys({{MeterKey::Units, false}});
    EXPECT_EQ(cfm.texts.mainUnit, expected[3]);
    EXPECT_EQ(cfm.texts.mode, "FLOW");
    // In a flow unit the main number is the flow channel itself, not a converted velocity.
    EXPECT_NEAR(cfm.mainValue, cfm.channels[Cfm], 1.0f);
    const MeterReading cmm = afterKeys({{MeterKey::Units, false}});
    EXPECT_EQ(cmm.texts.mainUnit, expected[4]);
    EXPECT_NEAR(cmm.mainValue, cmm.channels[Cmm], 0.1f);
    const MeterReading back = afterKeys({{MeterKey::Units, false}});
    EXPECT_EQ(back.texts.mainUnit, expected[5]);
    EXPECT_EQ(back.texts.mode, "VEL");
}

// Two presses reach km/h, and the main value is the m/s channel times 3.6, so 3 m/s shows as 10.8.
TEST_F(MeterAndDecoder, VelocityIsShownInTheChosenUnit) {
    const MeterReading r = afterKeys({{MeterKey::Units, false}, {MeterKey::Units, false}});
    EXPECT_EQ(r.units.velocityUnitText, "km/h");
    EXPECT_NEAR(r.mainValue, r.channels[AirV] * 3.6f, 0.01f);
}

// A double-click toggles the temperature unit from C to F, and a second one brings C back; the
// upper value is the air temperature converted, so 22 C shows as 71.6.
TEST_F(MeterAndDecoder, UnitsDoubleClickSwitchesTheTemperatureUnit) {
    const MeterReading f = afterKeys({{MeterKey::Units, true}});
    EXPECT_EQ(f.units.tempUnitText, "F");
    EXPECT_NEAR(f.upperValue, f.channels[AirT] * 1.8f + 32.0f, 0.01f);
    EXPECT_EQ(afterKeys({{MeterKey::Units, true}}).units.tempUnitText, "C");
}

// IR temp toggles. The first press puts the surface temperature on the main line with the
// temperature unit and drops the air channel, and the second press blanks the IR annunciator
// again.
TEST_F(MeterAndDecoder, IrKeyShowsTheSurfaceTemperatureInTemperatureMode) {
    const MeterReading r = afterKeys({{MeterKey::IrTemp, false}});
    EXPECT_EQ(r.texts.ir, "IRTEMP");
    EXPECT_EQ(r.texts.mainUnit, "C");
    EXPECT_EQ(r.channels[AirT], kNoData) << "temperature mode has no air reading";
    EXPECT_NEAR(r.mainValue, r.channels[IrT], 0.01f);
    EXPECT_EQ(afterKeys({{MeterKey::IrTemp, false}}).texts.ir, "       ");
}

// Walks each annunciator key in turn on one model, so every step starts from the state the
// previous ones left: upper MAX, MIN, off; lower MAX, off; the average with its count; then both
// holds.
TEST_F(MeterAndDecoder, MaxMinAverageAndHoldSetTheirAnnunciators) {
    MeterReading r = afterKeys({{MeterKey::UpperMaxMin, false}});
    EXPECT_EQ(r.texts.upperMaxMin, "MAX");
    EXPECT_EQ(r.texts.upperRec, "REC");
    r = afterKeys({{MeterKey::UpperMaxMin, false}});
    EXPECT_EQ(r.texts.upperMaxMin, "MIN");
    r = afterKeys({{MeterKey::UpperMaxMin, true}});
    EXPECT_EQ(r.texts.upperMaxMin, "   ");

    r = afterKeys({{MeterKey::LowerMaxMin, false}});
    EXPECT_EQ(r.texts.lowerMaxMin, "MAX");
    EXPECT_EQ(r.texts.lowerRec, "REC");
    r = afterKeys({{MeterKey::LowerMaxMin, true}});
    EXPECT_EQ(r.texts.lowerMaxMin, "   ");

    r = afterKeys({{MeterKey::Average, false}});
    EXPECT_EQ(r.texts.average, "AVG");
    // The count starts at 1 on the first frame after the press and rises by one on each later
    // frame.
    EXPECT_EQ(r.texts.upperCount, "1");
    EXPECT_EQ(r.channels[IrT], kNoData) << "a shown count takes the IR reading away";
    EXPECT_EQ(decodeNext().texts.upperCount, "2");
    EXPECT_EQ(afterKeys({{MeterKey::Average, true}}).texts.average, "    ");

    // Both holds are pressed before the one frame, so the upper and main values freeze together;
    // exact equality over five frames shows no new measurement reaches them.
    r = afterKeys({{MeterKey::UpperHold, false}, {MeterKey::LowerHold, false}});
    EXPECT_EQ(r.texts.upperHold, "HOLD");
    EXPECT_EQ(r.texts.lowerHold, "HOLD");
    const float heldUpper = r.upperValue;
    const float heldMain = r.mainValue;
    for (int i = 0; i < 5; ++i) {
        r = decodeNext();
        EXPECT_EQ(r.upperValue, heldUpper);
        EXPECT_EQ(r.mainValue, heldMain);
    }
    // A double-click releases the upper hold, while a single press of the lower hold toggles it
    // off.
    r = afterKeys({{MeterKey::UpperHold, true}, {MeterKey::LowerHold, false}});
    EXPECT_EQ(r.texts.upperHold, "    ");
    EXPECT_EQ(r.texts.lowerHold, "    ");
}

// Lower MAX is pressed straight on the model, so the first decoded frame is already recorded. The
// main value must then equal, exactly, the highest velocity of any frame since: readings 3.1, 2.8,
// 3.4 give mains 3.1, 3.1, 3.4.
TEST_F(MeterAndDecoder, MaxMinShowTheExtremesSinceTheFirstPress) {
    model.pressKey(MeterKey::LowerMaxMin, false);
    // Starts below the velocities the model gives here, so the first frame sets it.
    float highest = -1.0f;
    for (int i = 0; i < 30; ++i) {
        const MeterReading r = decodeNext();
        highest = std::max(highest, r.channels[AirV]);
        EXPECT_FLOAT_EQ(r.mainValue, highest);
    }
}

// Area entry edits four digits (tens, units, tenths and hundredths of ft²). Area moves to the next
// digit, Upper MAX/MIN raises the digit under edit and Lower MAX/MIN lowers it. Traced: 01.50,
// then digit 1 is raised to 02.50, then digit 2 is lowered to 02.40, then Area past digit 3 stores
// 2.4 ft².
TEST_F(MeterAndDecoder, AreaKeyEditsTheAreaDigitByDigit) {
    MeterReading r = afterKeys({{MeterKey::Area, false}});
    EXPECT_EQ(r.texts.mode, "AREA");
    EXPECT_EQ(r.texts.mainValue, "01.50");
    EXPECT_EQ(r.texts.mainUnit, "ft");
    EXPECT_EQ(r.areaDigit, 0);

    r = afterKeys({{MeterKey::Area, false}, {MeterKey::UpperMaxMin, false}});
    EXPECT_EQ(r.areaDigit, 1);
    EXPECT_EQ(r.texts.mainValue, "02.50");
    r = afterKeys({{MeterKey::Area, false}, {MeterKey::LowerMaxMin, false}});
    EXPECT_EQ(r.areaDigit, 2);
    EXPECT_EQ(r.texts.mainValue, "02.40");
    r = afterKeys({{MeterKey::Area, false}});
    EXPECT_EQ(r.areaDigit, 3);
    r = afterKeys({{MeterKey::Area, false}});
    EXPECT_EQ(r.texts.mode, "VEL") << "AREA on the last digit ends the entry";
    EXPECT_FLOAT_EQ(r.areaFt2, 2.4f);

    // A fresh entry from 02.40 lowers the tens digit below 0, which wraps to 9 and gives 92.40.
    r = afterKeys({{MeterKey::Area, false}, {MeterKey::LowerMaxMin, false}});
    EXPECT_EQ(r.areaDigit, 0) << "a new entry starts at the first digit";
    EXPECT_EQ(r.texts.mainValue, "92.40") << "a digit wraps from 0 to 9";

    r = afterKeys({{MeterKey::Area, true}});
    EXPECT_EQ(r.texts.mode, "VEL") << "a double-click ends the entry on any digit";
    EXPECT_FLOAT_EQ(r.areaFt2, 92.4f);
    // There are 0.09290304 m² in one ft², so 92.4 ft² is about 8.584 m².
    EXPECT_NEAR(r.areaM2, 92.4f * 0.09290304f, 1e-4f);
}

// Encodes bare area-mode frames whose main value comes from hundredths of ft², and checks that the
// decoded text always has two zero-padded digits on each side of the point: 5 gives 00.05, 150
// gives 01.50 and 3007 gives 30.07.
TEST(MeterArea, MainValueCodesShowTheLeadingZeros) {
    struct Case {
        int hundredths;
        const char* text;
    };
    const Case cases[] = {{0, "00.00"},    {5, "00.05"},    {10, "00.10"},   {50, "00.50"},
                          {99, "00.99"},   {100, "01.00"},  {150, "01.50"},  {999, "09.99"},
                          {1000, "10.00"}, {1250, "12.50"}, {9999, "99.99"}, {3007, "30.07"},
                          {1, "00.01"},    {37, "00.37"},   {201, "02.01"}};
    for (const auto& c : cases) {
        FrameFields f;
        f.set(frame::kAreaMode);
        f.set(frame::kUnitFt2);
        f.mainValue = MeterModel::areaMainValue(c.hundredths);
        // Each case gets a fresh DecoderState, so no case depends on another.
        const auto reading = decodeFrame(encodeFrame(f), DecoderState{}).reading;
        ASSERT_TRUE(reading);
        EXPECT_EQ(reading->texts.mainValue, c.text) << c.hundredths;
    }
}

// With a 1000 ms period the meter stays silent until it is spoken to, then sends one frame per
// period slot, and stops once the line has been quiet too long.
TEST(VirtualMeterSchedule, SendsOnlyWhileTheComputerSpeaks) {
    VirtualMeter meter(1000);
    const CommandPacket start = startCommandPacket();
    const std::uint8_t keepAlive[] = {kKeepAliveByte};
    // Before any command nothing is due, and there is no next frame time.
    EXPECT_FALSE(meter.frameDue(0));
    EXPECT_FALSE(meter.nextFrameAt(0));

    meter.receive(start, 0);
    EXPECT_FALSE(meter.frameDue(999));
    // The first frame comes one full period after the start command, not at once.
    EXPECT_TRUE(meter.frameDue(1000));
    // The slot at 1000 is spent, so nothing is due at 1500; the next slot is 2000.
    EXPECT_FALSE(meter.frameDue(1500));
    meter.receive(keepAlive, 1500);
    EXPECT_EQ(meter.nextFrameAt(1500), 2000);
    EXPECT_TRUE(meter.frameDue(2000));
    EXPECT_TRUE(meter.frameDue(3000));
    EXPECT_TRUE(meter.frameDue(4000));
    // At 4000 the last keep-alive is 2500 ms old and the meter still sends; at 5000 it is 3500 ms
    // old and the meter has gone quiet.
    EXPECT_FALSE(meter.frameDue(5000)) << "3.5 s after the last keep-alive";
    EXPECT_FALSE(meter.nextFrameAt(5000));

    meter.receive(keepAlive, 9000);
    EXPECT_FALSE(meter.frameDue(9500));
    // As after a start, the first frame after waking comes one period later, at 10000 and not at
    // 9500.
    EXPECT_TRUE(meter.frameDue(10000)) << "a keep-alive alone wakes it up again";
}

// Power toggles the meter. While it is off it ignores keep-alives, start commands and other keys.
// The power key alone turns it back on, with its modes cleared and no frames until a start command
// arrives.
TEST(VirtualMeterSchedule, PowerKeySwitchesOffUntilPressedAgain) {
    VirtualMeter meter(500);
    const CommandPacket power = packetFor(meterKeyDefinition(MeterKey::PowerOff).press);
    meter.receive(startCommandPacket(), 0);
    meter.receive(packetFor(meterKeyDefinition(MeterKey::IrTemp).press), 100);
    EXPECT_TRUE(meter.model().irMode());
    meter.receive(power, 200);
    EXPECT_FALSE(meter.frameDue(500));
    const std::uint8_t keepAlive[] = {kKeepAliveByte};
    meter.receive(keepAlive, 600);
    EXPECT_FALSE(meter.frameDue(1100)) << "a meter that is off does not answer keep-alives";
    meter.receive(startCommandPacket(), 1200);
    EXPECT_FALSE(meter.frameDue(1700)) << "nor start commands";
    meter.receive(packetFor(meterKeyDefinition(MeterKey::IrTemp).press), 1800);
    // irMode is still true from the press at 100, so the press at 1800 was ignored rather than
    // toggling it off.
    EXPECT_TRUE(meter.model().irMode()) << "nor other keys";

    meter.receive(power, 3500);
    EXPECT_TRUE(meter.model().isOn());
    EXPECT_FALSE(meter.model().irMode()) << "switching on clears the modes";
    // Switching on does not start the frames by itself; the start command at 4500 brings the first
    // frame one 500 ms period later.
    EXPECT_FALSE(meter.frameDue(4000)) << "on again, it waits to be spoken to";
    meter.receive(startCommandPacket(), 4500);
    EXPECT_TRUE(meter.frameDue(5000));
}

// Builds one byte line of valid commands mixed with noise, a broken-off packet and a packet with a
// bad checksum, then feeds it in every chunk size from one byte to the whole line. Every run must
// yield the same five commands, so the stream has to keep partial packets across feeds and drop
// whatever does not check out.
TEST(CommandStream, FindsCommandsInAnyChunking) {
    std::vector<std::uint8_t> line;
    const auto add = [&](std::span<const std::uint8_t> bytes) {
        line.insert(line.end(), bytes.begin(), bytes.end());
    };
    const CommandPacket units = packetOf(MeterKey::Units);
    CommandPacket corrupt = packetOf(MeterKey::Area);
    // Flipping one bit leaves the packet's length as it was but breaks its checksum.
    corrupt[8] ^= 1;
    add(startCommandPacket());
    line.push_back(kKeepAliveByte);
    line.push_back(0x42);                         // noise
    add(std::array<std::uint8_t, 2>{0xFF, 0xAA}); // a packet that breaks off
    add(corrupt);                                 // wrong checksum
    add(units);
    // 0x11 inside a packet is no keep-alive.
    const CommandPacket withElevens = buildCommandPacket(0x11, 0x11, 0x11);
    add(withElevens);
    line.push_back(kKeepAliveByte);

    // A fresh stream for each chunk size, so no state leaks between runs.
    for (std::size_t chunk = 1; chunk <= line.size(); ++chunk) {
        CommandStream stream;
        std::vector<MeterCommand> commands;
        for (std::size_t at = 0; at < line.size(); at += chunk) {
            // The last part is shorter when the chunk size does not divide the line; for example,
            // chunk 4 over 30 bytes ends with a part of 2.
            const auto part =
                stream.feed(std::span(line).subspan(at, std::min(chunk, line.size() - at)));
            commands.insert(commands.end(), part.begin(), part.end());
        }
        // Five commands survive: the start, a keep-alive, Units, the packet of three 0x11 bytes
        // and the closing keep-alive. The noise byte, the broken-off packet and the bad-checksum
        // packet give nothing.
        ASSERT_EQ(commands.size(), 5u) << "chunk " << chunk;
        EXPECT_TRUE(commands[0].isStart());
        EXPECT_EQ(commands[1].kind, MeterCommand::Kind::KeepAlive);
        EXPECT_EQ(commands[2].packet, (KeyCommand{0x6B, 0x28, 0x00}));
        EXPECT_EQ(commands[3].packet, (KeyCommand{0x11, 0x11, 0x11}));
        EXPECT_EQ(commands[4].kind, MeterCommand::Kind::KeepAlive);
    }
}

// writesFor turns one encoded frame into the list of separate writes the meter puts on the line
// for a given fault, or into the frame unchanged when there is no fault.
TEST(MeterFaults, EachFaultShapesTheWritesOfOneFrame) {
    const auto frame = encodeFrame(MeterModel().measure());
    ASSERT_EQ(frame.size(), kSentFrameLength);
    ASSERT_TRUE(isFrame(frame));
    FrameFaults faults;

    const auto plain = faults.writesFor(frame, std::nullopt);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0], frame);

    const auto garbage = faults.writesFor(frame, Fault::Garbage);
    ASSERT_EQ(garbage.size(), 1u);
    // Garbage is one write of at least 50 bytes that does not parse as a frame.
    EXPECT_GE(garbage[0].size(), 50u) << "enough to raise a receive event on its own";
    EXPECT_FALSE(isFrame(garbage[0]));

    const auto split = faults.writesFor(frame, Fault::SplitFrame);
    ASSERT_EQ(split.size(), 2u);
    std::vector<std::uint8_t> joined = split[0];
    joined.insert(joined.end(), split[1].begin(), split[1].end());
    EXPECT_EQ(joined, frame);
    // The first write is under 50 bytes, so it cannot raise a receive event on its own, and the
    // receiver must join the two parts.
    EXPECT_LT(split[0].size(), 50u);

    const auto badTrailer = faults.writesFor(frame, Fault::BadTrailer);
    EXPECT_FALSE(isFrame(badTrailer.at(0)));

    const auto midRead = faults.writesFor(frame, Fault::MidRead);
    EXPECT_FALSE(isFrame(midRead.at(0)));
    // Mid-read puts kStrayLength stray bytes ahead of a whole, valid frame.
    EXPECT_TRUE(isFrame(std::span(midRead[0]).subspan(kStrayLength)));
}

// Split frames are cut one byte further on each time, whatever other faults come between,
// and after the cut before the last byte the walk starts again at the first.
TEST(MeterFaults, SuccessiveSplitsCutTheFrameAtEveryOffsetInTurn) {
    const auto frame = encodeFrame(MeterModel().measure());
    FrameFaults faults;
    std::vector<std::size_t> cuts;
    // Runs two full walks over the frame's size-minus-one cut points. Each round also triggers
    // every other fault and a plain write, and none of these may move the cut.
    for (std::size_t round = 0; round < 2 * (frame.size() - 1); ++round) {
        const auto split = faults.writesFor(frame, Fault::SplitFrame);
        ASSERT_EQ(split.size(), 2u) << round;
        std::vector<std::uint8_t> joined = split[0];
        joined.insert(joined.end(), split[1].begin(), split[1].end());
        EXPECT_EQ(joined, frame) << round;
        // The cut is where the first write ends: 1 in the first round, rising to the frame size
        // minus 1, then 1 again.
        cuts.push_back(split[0].size());
        for (const Fault other : {Fault::Garbage, Fault::BadTrailer, Fault::MidRead}) {
            static_cast<void>(faults.writesFor(frame, other));
        }
        static_cast<void>(faults.writesFor(frame, std::nullopt));
    }
    std::vector<std::size_t> expected;
    for (int walk = 0; walk < 2; ++walk) {
        for (std::size_t cut = 1; cut < frame.size(); ++cut) {
            expected.push_back(cut);
        }
    }
    EXPECT_EQ(cuts, expected);

    // A one-byte frame has no place to cut, so the split fault returns it as a single write.
    const std::vector<std::uint8_t> oneByte{0xAA};
    EXPECT_EQ(faults.writesFor(oneByte, Fault::SplitFrame),
              std::vector<std::vector<std::uint8_t>>{oneByte})
        << "nothing to cut";
}

TEST(MeterFaults, NamesRoundTrip) {
    // Each fault's name must parse back to that same fault, while an unknown name and an empty one
    // give no fault.
    for (const Fault fault : kAllFaults) {
        EXPECT_EQ(parseFault(faultName(fault)), fault);
    }
    EXPECT_FALSE(parseFault("meltdown"));
    EXPECT_FALSE(parseFault(""));
}

// A steady meter sends the same frame again and again, as a probe resting in
// still air; a wandering one changes its readings from frame to frame.
TEST(VirtualMeterDrift, ASteadyMeterRepeatsItsFrameAndAWanderingOneDoesNot) {
    // Runs the same schedule for both drift kinds: a start at 0, then frames at 1000, 2000 and
    // 3000, each of which must be present.
    for (const Drift drift : {Drift::Steady, Drift::Wander}) {
        VirtualMeter meter(1000, 1, drift);
        meter.receive(startCommandPacket(), 0);
        std::vector<std::vector<std::uint8_t>> frames;
        for (std::int64_t t = 1000; t <= 3000; t += 1000) {
            const auto frame = meter.frameDue(t);
            ASSERT_TRUE(frame);
            frames.push_back(*frame);
        }
        // Steady must give three identical frames, and Wander must not.
        const bool allEqual = frames[0] == frames[1] && frames[1] == frames[2];
        EXPECT_EQ(allEqual, drift == Drift::Steady);
    }
}

} // namespace
} // namespace quelm::vmeter
