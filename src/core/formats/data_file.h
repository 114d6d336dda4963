#pragma once
// The data file (".RavDat"): one recording as little-endian binary that starts
// with the counted text "VELKOR". The writer produces the layout into bytes;
// the reader takes bytes or a path and fills a Recording. Files are
// untrusted: nothing is read past the bytes given, and a count beyond
// kMostStoredSamples is refused before anything is stored.

#include "core/common/recording.h"
#include "core/common/status.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <span>
#include <vector>

namespace quelm {

inline constexpr const char* kDataFileSignature = "VELKOR";
inline constexpr const char* kDataFileExtension = "RavDat";
// The message box text for a file that is not a data file.
inline constexpr const char* kInvalidFormatMessage = "Invalid Format!";
// Far longer than any unit the meter shows ("ft/min"); a longer unit text marks a damaged
// or hostile file, whose texts would be copied onto every line of the export.
inline constexpr std::size_t kLongestUnitText = 255;
// Each sample of a data file holds these channels, in this order, as single-precision
// values. The format is five channels wide whatever the program measures: a channel the
// program adds is not stored, and reads back as no reading.
inline constexpr std::size_t kDataFileChannelCount = 5;
inline constexpr Channel kDataFileChannels[] = {AirT, IrT, AirV, Cfm, Cmm};
static_assert(std::size(kDataFileChannels) == kDataFileChannelCount);

// The whole file for a recording.
std::vector<std::uint8_t> encodeDataFile(const Recording& recording);

// Whether the bytes start as a data file does, whatever follows: a damaged data file too.
bool startsWithDataFileSignature(std::span<const std::uint8_t> bytes);

// The recording the bytes hold, read in file order, or why they hold none, in one
// line the user reads: "Invalid Format!" alone for a wrong signature; "Invalid
// Format!" and what is wrong for a sample count outside 0 to 6000 (refused before
// anything is stored), a unit text longer than kLongestUnitText, or a start or a
// sample rate that cannot date the samples (startPartsProblem, sampleRateProblem);
// where and in which field a file ends early (half a recording would mislead). The
// start is dated from its stored local calendar fields.
Result<Recording> readDataFile(std::span<const std::uint8_t> bytes);
// Opens the file read-only and reads it as above. Anything but a regular file (a
// folder, a pipe, a device) is refused without waiting on it, and so is a file
// far larger than any recording; the reason names the path.
Result<Recording> readDataFile(const std::filesystem::path& path);
// As above, for a reader of files named on a command line: every reason names the file,
// a fault in its contents too ("run.RavDat: Invalid Format!").
Result<Recording> readDataFileNamingIt(const std::filesystem::path& path);

} // namespace quelm
