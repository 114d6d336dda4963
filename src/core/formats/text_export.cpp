/*
 * Builds the tab-separated text export of a recording as UTF-16LE bytes. encodeTextExport starts
 * with the byte order mark and adds exportHeader's line, then one exportLine per sample in order;
 * each line gets CR LF and is then widened byte by byte. The record overload of exportLine looks
 * up the sample and its time and passes them to the per-sample overload. That overload writes the
 * 1-based number, one formatted cell per channel descriptor, then the date and time cells.
 */
#include "core/formats/text_export.h"

#include "core/common/channel_descriptors.h"
#include "core/common/local_time.h"
#include "core/common/value_format.h"

namespace quelm {

namespace {

// FF FE marks little-endian UTF-16, which is the byte order appendUtf16 writes each character in.
constexpr std::uint8_t kByteOrderMark[] = {0xFF, 0xFE};
constexpr char kLineEnd[] = "\r\n";
constexpr char kCellSeparator = '\t';
constexpr const char* kNumberColumn = "NO";
constexpr const char* kDateColumn = "DATE";
constexpr const char* kTimeColumn = "TIME";

// 8-bit texts are Latin-1: each byte is the UTF-16 character of the same code.
void appendUtf16(std::vector<std::uint8_t>& out, const std::string& line) {
    // Each char becomes two bytes, low then high: 'N' gives 0x4E, 0x00. Casting through uint8_t
    // keeps bytes above 0x7F as codes 0x80 to 0xFF instead of sign-extending them.
    for (const char c : line) {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(0);
    }
}

} // namespace

std::string exportLine(const Recording& recording, std::size_t k) {
    // The .at call throws std::out_of_range for any k past the last sample.
    return exportLine(k, recording.samples.at(k), sampleTime(recording, k), recording.units);
}

std::string exportHeader() {
    std::string line = kNumberColumn;
    for (const ChannelDescriptor& channel : kChannelDescriptors) {
        line += kCellSeparator;
        line += channel.name;
    }
    return line + kCellSeparator + kDateColumn + kCellSeparator + kTimeColumn;
}

std::string exportLine(std::size_t k, const ChannelValues& x, std::int64_t when,
                       const DisplayUnitState& units) {
    // Rows are numbered from 1, so sample k = 0 is written as "1".
    std::string line = std::to_string(k + 1);
    for (const ChannelDescriptor& channel : kChannelDescriptors) {
        line += kCellSeparator;
        line += fmt::channelValueText(channel.channel, x[channel.channel], units.tempInF != 0,
                                      units.velocityFactor);
        // Channels for which namedByItsUnit holds get the bare value; every other channel gets
        // meterUnitText appended to its value.
        if (!namedByItsUnit(channel.channel)) {
            line += meterUnitText(channel.channel, units);
        }
    }
    // The date format begins with a blank, so the date cell starts with a space after its tab.
    for (const char* format : {kExportDateFormat, kExportTimeFormat}) {
        line += kCellSeparator;
        line += formatLocalTime(when, format);
    }
    return line;
}

std::vector<std::uint8_t> encodeTextExport(const Recording& recording) {
    std::vector<std::uint8_t> out(std::begin(kByteOrderMark), std::end(kByteOrderMark));
    // The line end is added before widening, so CR and LF each become two bytes as well.
    const auto addLine = [&out](const std::string& line) { appendUtf16(out, line + kLineEnd); };
    addLine(exportHeader());
    for (std::size_t k = 0; k < recording.samples.size(); ++k) {
        addLine(exportLine(recording, k));
    }
    return out;
}

} // namespace quelm
