#include "core/formats/text_export.h"

#include "core/common/local_time.h"
#include "core/common/value_format.h"

namespace quelm {

namespace {

constexpr std::uint8_t kByteOrderMark[] = {0xFF, 0xFE};
constexpr char kLineEnd[] = "\r\n";
constexpr char kCellSeparator = '\t';

// 8-bit texts are Latin-1: each byte is the UTF-16 character of the same code.
void appendUtf16(std::vector<std::uint8_t>& out, const std::string& line) {
    for (const char c : line) {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(0);
    }
}

} // namespace

std::string exportLine(const Recording& recording, std::size_t k) {
    return exportLine(k, recording.samples.at(k), sampleTime(recording, k), recording.units);
}

std::string exportLine(std::size_t k, const ChannelValues& x, std::int64_t when,
                       const DisplayUnitState& units) {
    const auto value = [&x, &units](Channel channel) {
        return fmt::channelValueText(channel, x[channel], units.tempInF != 0, units.velocityFactor);
    };
    const std::string cells[] = {
        std::to_string(k + 1),
        value(AirT) + units.tempUnitText,
        value(IrT) + units.tempUnitText,
        value(AirV) + units.velocityUnitText,
        value(Cfm),
        value(Cmm),
        formatLocalTime(when, kExportDateFormat),
        formatLocalTime(when, kExportTimeFormat),
    };
    std::string line = cells[0];
    for (std::size_t i = 1; i < std::size(cells); ++i) {
        line += kCellSeparator;
        line += cells[i];
    }
    return line;
}

std::vector<std::uint8_t> encodeTextExport(const Recording& recording) {
    std::vector<std::uint8_t> out(std::begin(kByteOrderMark), std::end(kByteOrderMark));
    const auto addLine = [&out](const std::string& line) { appendUtf16(out, line + kLineEnd); };
    addLine(kExportHeader);
    for (std::size_t k = 0; k < recording.samples.size(); ++k) {
        addLine(exportLine(recording, k));
    }
    return out;
}

} // namespace quelm
