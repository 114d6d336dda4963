/*
 * Builds the CSV export text: a header naming each channel with its display unit, then one CR LF
 * line per sample giving its ISO time and its plain values. Several recordings go under one header
 * only when all of them resolve to the same column units, so each column keeps one unit.
 */
#include "core/formats/csv_export.h"

#include "core/common/channel_descriptors.h"

namespace quelm {

namespace {

constexpr char kSeparator = ',';
constexpr char kQuote = '"';
constexpr const char* kLineEnd = "\r\n";
constexpr std::string_view kCharactersToQuote = ",\"\r\n";
constexpr const char* kTimeColumn = "time";

// "AirT (degC)"; a column without a unit, or of a channel named by its unit, goes by
// its name alone.
std::string columnName(const ColumnUnits& units, Channel channel) {
    const std::string name = describe(channel).name;
    const std::string unit = columnUnit(units, channel);
    return unit.empty() || namedByItsUnit(channel) ? name : name + " (" + unit + ")";
}

void appendRows(std::string& out, const Recording& recording) {
    for (std::size_t k = 0; k < recording.samples.size(); ++k) {
        out += isoSampleTime(recording, k); // digits, dashes, a T and colons: never quoted
        for (std::size_t c = 0; c < kChannelCount; ++c) {
            out += kSeparator;
            // A channel with no reading writes an empty field between its commas. Values are
            // appended as plainValue gives them, without passing through csvField.
            out += plainValue(recording, k, static_cast<Channel>(c)).value_or(std::string{});
        }
        out += kLineEnd;
    }
}

} // namespace

std::string csvField(std::string_view text) {
    // Text with no comma, quote, CR or LF is returned as it is.
    if (text.find_first_of(kCharactersToQuote) == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted(1, kQuote);
    for (const char c : text) {
        // Each quote is doubled inside the quotes: a"b becomes "a""b".
        if (c == kQuote) {
            quoted += kQuote;
        }
        quoted += c;
    }
    quoted += kQuote;
    return quoted;
}

std::string csvHeader(const ColumnUnits& units) {
    std::string header = csvField(kTimeColumn);
    for (const ChannelDescriptor& channel : kChannelDescriptors) {
        header += kSeparator;
        header += csvField(columnName(units, channel.channel));
    }
    return header;
}

Result<std::string> encodeCsvExport(std::span<const Recording> recordings,
                                    std::span<const std::string> names) {
    // Needs at least one recording, since front() is read, and a name for every recording
    // compared. The units of the first recording set the columns.
    const ColumnUnits units = columnUnits(recordings.front().units);
    for (std::size_t i = 1; i < recordings.size(); ++i) {
        const ColumnUnits other = columnUnits(recordings[i].units);
        // The first mismatch stops the export and names both recordings; no text is produced.
        if (other != units) {
            return Status::failure(names[i] + " is in " + unitsText(other) + ", " + names[0] +
                                   " in " + unitsText(units) +
                                   ": one CSV column holds one unit. Export them one at a "
                                   "time, or together as JSON.");
        }
    }
    // The rows of each recording follow the previous recording's rows with no separating line.
    std::string out = csvHeader(units) + kLineEnd;
    for (const Recording& recording : recordings) {
        appendRows(out, recording);
    }
    return out;
}

} // namespace quelm
