#pragma once
// What every layer shows of a channel, in one table: the names it goes by, what it
// measures (which says the unit its values are shown in), the graph button that shows
// it and the colour of its line on screen. Stores, files and graphs take channels by
// their index; every text they show of a channel comes from here.

#include "core/common/channels.h"
#include "core/common/display_units.h"
#include "core/common/rgb.h"

#include <cstddef>
#include <iterator>
#include <string>

namespace quelm {

// What a channel measures, and so the unit its values are shown in: a temperature in
// the recording's temperature unit, the velocity in its velocity unit. A flow is named
// by its unit ("CFM"), whatever the meter shows.
enum class Quantity { Temperature, Velocity, Flow };

// The groups the graphs' buttons show and hide channels in: one each, the flows together.
enum class ChannelGroup : std::size_t { AirT, IrT, AirV, Flow };
inline constexpr std::size_t kChannelGroupCount = 4;

struct ChannelGroupDescriptor {
    ChannelGroup group;
    const char* buttonName;      // the graph bar's and the "Graph" window's button: "Flow"
    const char* commandLineName; // what quelm-cli's --show takes: "flow"
};

struct ChannelDescriptor {
    Channel channel;
    // Legends, column headers, read-out labels and the text export's header: "AirT".
    const char* name;
    // The JSON export's keys and quelm-cli's readings: "airT".
    const char* jsonKey;
    Quantity quantity;
    ChannelGroup group;
    // Its line and legend in the live graph and in the "Graph" window.
    Rgb screenColour;
};

inline constexpr ChannelDescriptor kChannelDescriptors[] = {
    {AirT, "AirT", "airT", Quantity::Temperature, ChannelGroup::AirT, {255, 0, 0}},
    {IrT, "IRT", "irT", Quantity::Temperature, ChannelGroup::IrT, {255, 255, 0}},
    {AirV, "AirV", "airV", Quantity::Velocity, ChannelGroup::AirV, {0, 255, 255}},
    {Cfm, "CFM", "cfm", Quantity::Flow, ChannelGroup::Flow, {255, 0, 255}},
    {Cmm, "CMM", "cmm", Quantity::Flow, ChannelGroup::Flow, {0, 255, 0}},
};

inline constexpr ChannelGroupDescriptor kChannelGroups[] = {
    {ChannelGroup::AirT, "AirT", "airt"},
    {ChannelGroup::IrT, "IRT", "irt"},
    {ChannelGroup::AirV, "AirV", "airv"},
    {ChannelGroup::Flow, "Flow", "flow"},
};

// Whether row i of a table by channel (or by group) is that of channel i, for every row:
// a table left a row short, whose missing rows would stand for channel 0, fails it.
template <typename Rows, typename Key> constexpr bool rowsAtTheirIndex(const Rows& rows, Key key) {
    std::size_t index = 0;
    for (const auto& row : rows) {
        if (static_cast<std::size_t>(row.*key) != index++) {
            return false;
        }
    }
    return true;
}

// A row for every channel and every group, each at its own index.
static_assert(std::size(kChannelDescriptors) == kChannelCount);
static_assert(rowsAtTheirIndex(kChannelDescriptors, &ChannelDescriptor::channel));
static_assert(std::size(kChannelGroups) == kChannelGroupCount);
static_assert(rowsAtTheirIndex(kChannelGroups, &ChannelGroupDescriptor::group));

constexpr const ChannelDescriptor& describe(Channel channel) {
    return kChannelDescriptors[channel];
}
constexpr const ChannelGroupDescriptor& describe(ChannelGroup group) {
    return kChannelGroups[static_cast<std::size_t>(group)];
}

// The texts the program writes for a temperature unit itself. The meter's own text for
// it travels with the recording (DisplayUnitState::tempUnitText).
struct TemperatureUnitTexts {
    // The live graph's cursor read-out: "C".
    const char* letter;
    // The CSV and JSON exports: "degC". ASCII, so a spreadsheet that guesses the file's
    // encoding wrongly still shows it (LibreOffice opens a CSV as Windows-1252 unless told
    // otherwise, and the degree sign's UTF-8 bytes become "Â°").
    const char* ascii;
};
inline constexpr TemperatureUnitTexts kCelsiusTexts{"C", "degC"};
inline constexpr TemperatureUnitTexts kFahrenheitTexts{"F", "degF"};

constexpr const TemperatureUnitTexts& temperatureUnitTexts(bool inFahrenheit) {
    return inFahrenheit ? kFahrenheitTexts : kCelsiusTexts;
}

// Whether a channel is named by its unit (the flows: "CFM"). Where its name is shown, as a
// column's header or a value's label, its values go without a unit.
constexpr bool namedByItsUnit(Channel channel) {
    return describe(channel).quantity == Quantity::Flow;
}

// Whether a stored value of a channel is a reading. kNoData is none, nor is anything below
// what the channel measures (a temperature below kLowestTemperature, a negative velocity or
// flow) or anything that is not a finite number (only a damaged file holds one).
bool holdsReading(Channel channel, float stored);

// The unit of a channel's values: the temperature or velocity unit given, by what the channel
// measures, or a flow's own name.
std::string unitText(Channel channel, const std::string& temperature, const std::string& velocity);
// As the meter names it: the recording's temperature or velocity unit text, a flow's name.
std::string meterUnitText(Channel channel, const DisplayUnitState& units);

} // namespace quelm
