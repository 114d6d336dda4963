#pragma once
// The data file (".RavDat"): one recording as little-endian binary that starts
// with the counted text "VELKOR". The writer produces the layout into bytes;
// the reader takes bytes or a path and fills a Recording. Files are
// untrusted: nothing is read past the bytes given, and a count beyond
// kDataFileMostSamples is refused before anything is stored.

#include "core/common/recording.h"
#include "core/common/status.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace quelm {

inline constexpr const char* kDataFileSignature = "VELKOR";
inline constexpr const char* kDataFileExtension = "RavDat";
// The message box text for a file that is not a data file.
inline constexpr const char* kInvalidFormatMessage = "Invalid Format!";
// Far longer than any unit the meter shows ("ft/min"); a longer unit text marks a damaged
// or hostile file, whose texts would be copied onto every line of the export.
inline constexpr std::size_t kLongestUnitText = 255;
// Samples a data file holds at most; the "Graph" window's tables are made for as many.
inline constexpr int kDataFileMostSamples = 6000;

// The whole file for a recording.
std::vector<std::uint8_t> encodeDataFile(const Recording& recording);

enum class DataFileProblem {
    None,
    CannotOpen,      // the path could not be opened or read
    TooLarge,        // far larger than any recording
    WrongSignature,  // not "VELKOR" byte for byte
    CountOutOfRange, // a sample count below 0 or above 6000
    TextTooLong,     // a unit text longer than kLongestUnitText
    EndsEarly,       // the file ends before its layout is complete
};

struct DataFileReadResult {
    DataFileProblem problem = DataFileProblem::None;
    // EndsEarly: the file's length, where it ended. CountOutOfRange: where the count is.
    // TextTooLong: where the text is.
    std::uint64_t offset = 0;
    // EndsEarly: the field being read when the file ended. TextTooLong: the text.
    std::string field;
    // CountOutOfRange: the count the file claims. TextTooLong: the length it claims.
    std::int64_t claimedCount = 0;
    // CannotOpen and TooLarge: the path and what the system said.
    std::string detail;

    bool ok() const { return problem == DataFileProblem::None; }
    // Refused as "Invalid Format!": the signature, the count or a text length is wrong.
    bool invalidFormat() const {
        return problem == DataFileProblem::WrongSignature ||
               problem == DataFileProblem::CountOutOfRange ||
               problem == DataFileProblem::TextTooLong;
    }
    // One line the user reads; "Invalid Format!" alone for a wrong signature.
    std::string reason() const;
    Status status() const;
};

// Fills the recording in file order. With a wrong signature, a refused count or a
// refused text length the recording keeps its old contents from that field on; when the file
// ends early, the fields read so far hold their new values and the rest keep
// their old ones. A sample count is only taken once it is inside 0 to 6000. The
// start is dated from its stored local calendar fields once they are all read.
DataFileReadResult readDataFile(std::span<const std::uint8_t> bytes, Recording& recording);
// Opens the file read-only and reads it as above; anything but a regular file
// (a folder, a pipe, a device) is refused as CannotOpen without waiting on it.
DataFileReadResult readDataFile(const std::filesystem::path& path, Recording& recording);

} // namespace quelm
