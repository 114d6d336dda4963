#pragma once
// How the statistics of a stretch (channel_statistics.h) are written: the statistics
// window's summary and table, copied as tab-separated text, and quelm-cli info --stats's
// JSON. Both write a figure to the same decimals: the lowest and the highest reading to the
// meter's resolution (a tenth of a degree; a hundredth in m/s, a tenth in the other velocity
// units; a flow by its size, as the read-outs' ladder), the mean and the standard deviation
// one decimal further, each rounded half away from zero.

#include "core/realtime/channel_statistics.h"
#include "core/realtime/graph_channels.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quelm {

struct StatisticsTable {
    // "240 samples from 2026-12-06T15:45:10 to 2026-12-06T15:53:08 (7 min 58 s)".
    std::string summary;
    std::vector<std::string> header;
    // One row per channel asked for, in channel order, cells as the header names them.
    std::vector<std::vector<std::string>> rows;
};

// The table of the channels `shown` draws.
StatisticsTable statisticsTable(const StretchStatistics& statistics, const GraphChannels& shown);

// The summary, then the header and each row with their cells separated by tabs, each line
// ended by a line feed: what a spreadsheet pastes as columns.
std::string tabSeparatedText(const StatisticsTable& table);

// One JSON object without a line end: "from" and "to" (the first and the last sample's local
// time in ISO 8601), "seconds", "samples", and "channels" holding each channel by its JSON key
// with "unit" (as the JSON export names it), "readings", "withoutReading", "min", "mean",
// "max" and "sd"; a figure the stretch has not is null.
std::string statisticsJson(const StretchStatistics& statistics);

// A span of seconds as it reads: "0 s", "58 s", "7 min 58 s", "2 h 05 min 00 s",
// "3 d 02 h 00 min 09 s".
std::string durationText(std::int64_t seconds);

} // namespace quelm
