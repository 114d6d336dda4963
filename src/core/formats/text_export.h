#pragma once
// The text export saved beside each data file: UTF-16LE with a byte order
// mark, a header line, then one tab-separated line per sample: its number, a cell
// per channel, its date and its time; each line ending in CR LF.

#include "core/common/recording.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quelm {

// Sample date (with its leading blank) and time, in local time.
inline constexpr const char* kExportDateFormat = " %m/%d/%y";
inline constexpr const char* kExportTimeFormat = "%H:%M:%S";

// "NO\tAirT\tIRT\tAirV\tCFM\tCMM\tDATE\tTIME", without its line end.
std::string exportHeader();
// The 8-bit line of sample k (0-based), without its line end.
std::string exportLine(const Recording& recording, std::size_t k);
// The same line for one sample taken at `when` (whole seconds since 1970).
std::string exportLine(std::size_t k, const ChannelValues& sample, std::int64_t when,
                       const DisplayUnitState& units);

// The whole export file.
std::vector<std::uint8_t> encodeTextExport(const Recording& recording);

} // namespace quelm
