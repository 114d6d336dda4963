// The channel table: every channel and group has every name a place shows, and the
// places that show every channel take them from the table, all of them in its order (a
// place that still spelled its own list would miss a channel added to the table).

#include "core/common/channel_descriptors.h"
#include "core/common/value_format.h"
#include "core/formats/csv_export.h"
#include "core/formats/json_export.h"
#include "core/formats/text_export.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quelm::test {
namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) {
        parts.push_back(part);
    }
    return parts;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        found.push_back(word);
    }
    return found;
}

// Each channel's name with `suffix`, in table order.
std::vector<std::string> names(const char* suffix) {
    std::vector<std::string> all;
    for (const ChannelDescriptor& channel : kChannelDescriptors) {
        all.push_back(std::string(channel.name) + suffix);
    }
    return all;
}

TEST(ChannelTable, EveryChannelAndGroupHasItsOwnNames) {
    std::set<std::string> channelNames;
    std::set<std::string> jsonKeys;
    std::set<ChannelGroup> groupsUsed;
    for (const ChannelDescriptor& channel : kChannelDescriptors) {
        EXPECT_GT(std::strlen(channel.name), 0u) << channel.channel;
        EXPECT_GT(std::strlen(channel.jsonKey), 0u) << channel.channel;
        EXPECT_TRUE(channelNames.insert(channel.name).second) << channel.name;
        EXPECT_TRUE(jsonKeys.insert(channel.jsonKey).second) << channel.jsonKey;
        groupsUsed.insert(channel.group);
    }
    std::set<std::string> buttonNames;
    std::set<std::string> commandLineNames;
    for (const ChannelGroupDescriptor& group : kChannelGroups) {
        EXPECT_TRUE(groupsUsed.contains(group.group)) << group.buttonName << " shows no channel";
        EXPECT_GT(std::strlen(group.buttonName), 0u);
        EXPECT_GT(std::strlen(group.commandLineName), 0u);
        EXPECT_TRUE(buttonNames.insert(group.buttonName).second) << group.buttonName;
        EXPECT_TRUE(commandLineNames.insert(group.commandLineName).second) << group.commandLineName;
    }
}

TEST(ChannelTable, EveryPlaceNamesEveryChannelFromTheTableInItsOrder) {
    // The text export's header: the sample number, the channels, the date and the time.
    std::vector<std::string> cells = split(exportHeader(), '\t');
    ASSERT_EQ(cells.size(), kChannelCount + 3);
    EXPECT_EQ(std::vector<std::string>(cells.begin() + 1, cells.end() - 2), names(""));

    // The CSV header: the time, then each channel with the unit of its column unless its
    // name is its unit.
    const ColumnUnits units{"degF", "ft/min"};
    std::vector<std::string> columns = split(csvHeader(units), ',');
    ASSERT_EQ(columns.size(), kChannelCount + 1);
    for (const ChannelDescriptor& channel : kChannelDescriptors) {
        const std::string name = channel.name;
        EXPECT_EQ(columns[channel.channel + 1],
                  namedByItsUnit(channel.channel)
                      ? name
                      : name + " (" + columnUnit(units, channel.channel) + ")");
    }

    // The JSON export's units and each sample, by the channels' keys.
    Recording recording;
    recording.units.tempInF = 1;
    recording.units.velocityUnitText = "ft/min";
    recording.samples = {kNoReadings};
    const std::string json = encodeJsonExport({&recording, 1});
    std::string unitsObject;
    for (const ChannelDescriptor& channel : kChannelDescriptors) {
        unitsObject += std::string(channel.channel == 0 ? "" : ", ") + "\"" + channel.jsonKey +
                       "\": \"" + columnUnit(units, channel.channel) + "\"";
    }
    EXPECT_NE(json.find("\"units\": {" + unitsObject + "}"), std::string::npos) << json;
    std::size_t at = json.find("\"samples\"");
    for (const ChannelDescriptor& channel : kChannelDescriptors) {
        at = json.find("\"" + std::string(channel.jsonKey) + "\": null", at);
        ASSERT_NE(at, std::string::npos) << channel.jsonKey << " in " << json;
    }

    // The live graph's cursor read-out, blank and with values.
    EXPECT_EQ(words(fmt::cursorValuesBlank()), names(":"));
    const std::vector<std::string> readout =
        words(fmt::cursorValuesText(kNoReadings, false, 1.0f, "m/s"));
    EXPECT_EQ(readout, names(":----"));
}

} // namespace
} // namespace quelm::test
