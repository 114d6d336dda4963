#pragma once
// What the CSV and JSON exports share: a recording as a table of plain values for
// spreadsheets and scripts. Each value is the recorded one in the units the meter showed,
// at the meter's resolution and rounded to it (fmt::meterResolutionText), not cut as the
// text export and the read-outs show it, and without its unit, which goes into the
// column's name instead; each time is the sample's local date and time in ISO 8601. All
// text is UTF-8.

#include "core/common/channels.h"
#include "core/common/display_units.h"
#include "core/common/recording.h"

#include <cstddef>
#include <optional>
#include <string>

namespace quelm {

// The units of a recording's columns as the meter showed them. CFM and CMM name their
// own unit.
struct ColumnUnits {
    std::string temperature; // "degC" or "degF", as the recording's tempInF says
    std::string velocity;    // the recording's velocity unit text; empty when it has none

    bool operator==(const ColumnUnits&) const = default;
};

ColumnUnits columnUnits(const DisplayUnitState& units);

// The unit of a channel's column: the temperature or the velocity unit, a flow's name.
std::string columnUnit(const ColumnUnits& units, Channel channel);

// "degC and m/s", as a message names a recording's units.
std::string unitsText(const ColumnUnits& units);

// The value of `channel` in sample k as a plain number ("21.5", "196.9", "1234"); nothing
// when it holds no reading (the no-data marker, a value that is not finite).
std::optional<std::string> plainValue(const Recording& recording, std::size_t k, Channel channel);

// When sample k was taken, as local time: "2026-12-13T08:10:38"; empty when that moment
// cannot be told (only a damaged file's start is that far away).
std::string isoSampleTime(const Recording& recording, std::size_t k);

// The moment a recording started, as isoSampleTime tells its first sample.
std::string isoStartTime(const Recording& recording);

} // namespace quelm
