#pragma once
// The CSV export, which any spreadsheet and pandas open as they are (RFC 4180): UTF-8
// without a byte order mark, fields separated by commas, every line ending in CR LF, and a
// field holding a comma, a quote or a line break put in quotes with its quotes doubled.
// One header line names the columns with their units,
//
//   time,AirT (degC),IRT (degC),AirV (m/s),CFM,CMM
//
// then one line per sample: its local time in ISO 8601 and its values as plain numbers
// (table_export.h), an empty field where there is no reading.

#include "core/common/recording.h"
#include "core/common/status.h"
#include "core/formats/table_export.h"

#include <span>
#include <string>
#include <string_view>

namespace quelm {

// `text` as one field: as it is, or quoted when it holds a comma, a quote or a line break.
std::string csvField(std::string_view text);

// The header line of a table in these units, without its line end.
std::string csvHeader(const ColumnUnits& units);

// The samples of one or more recordings one after the other under one header, each at the
// times of its own recording (the parts of a split recording, in order, make one table).
// A column holds one unit: a recording in other units than the first is refused, and the
// reason names both by their `names` (one per recording, such as its file name).
Result<std::string> encodeCsvExport(std::span<const Recording> recordings,
                                    std::span<const std::string> names);

} // namespace quelm
