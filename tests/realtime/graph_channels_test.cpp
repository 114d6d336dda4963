/*
 * Checks GraphChannels button presses. A parameterised suite shows that each single-channel button
 * leaves only its own flag set, whatever was chosen before, and that Combine sets all four flags.
 * A second test shows that the Flow flag draws both the Cfm and the Cmm channels.
 */
#include "core/realtime/graph_channels.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quelm::test {
namespace {

struct ButtonCase {
    ChannelButton button;
    GraphChannels shown;

    // Gives gtest a readable name for each parameter instead of a byte dump of the struct.
    friend void PrintTo(const ButtonCase& c, std::ostream* out) {
        *out << "button " << static_cast<int>(c.button);
    }
};

class ChannelButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(ChannelButtons, ShowOnlyTheirChannelOrAll) {
    GraphChannels channels;
    // For the AirT case this presses AirT twice, so a repeated press must keep the single choice
    // rather than toggle it off.
    channels.press(ChannelButton::AirT); // start from a different choice
    channels.press(GetParam().button);
    EXPECT_EQ(channels, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    GraphChannels, ChannelButtons,
    ::testing::Values(ButtonCase{ChannelButton::AirT, {true, false, false, false}},
                      ButtonCase{ChannelButton::IrT, {false, true, false, false}},
                      ButtonCase{ChannelButton::AirV, {false, false, true, false}},
                      ButtonCase{ChannelButton::Flow, {false, false, false, true}},
                      ButtonCase{ChannelButton::Combine, {true, true, true, true}}));

TEST(GraphChannels, FlowDrawsBothCfmAndCmm) {
    GraphChannels channels;
    channels.press(ChannelButton::Flow);
    EXPECT_TRUE(channels.shows(Cfm));
    EXPECT_TRUE(channels.shows(Cmm));
    EXPECT_FALSE(channels.shows(AirT));
    channels.press(ChannelButton::AirV);
    EXPECT_FALSE(channels.shows(Cfm));
    EXPECT_FALSE(channels.shows(Cmm));
    EXPECT_TRUE(channels.shows(AirV));
}

} // namespace
} // namespace quelm::test
