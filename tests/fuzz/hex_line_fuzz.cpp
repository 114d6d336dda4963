// libFuzzer harness: any bytes as the input of `quelm-cli decode`, line by line through the
// command's own step (cli/decode_line.h), must give no crash or undefined behaviour. A line
// that is hexadecimal byte pairs reads back the same from the form the traffic trace writes,
// and gives one line of JSON that reads back as an object; the first line that is not hex
// ends the input, as it ends the command.

#include "cli/decode_line.h"

#include "core/meter/hex_line.h"

#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

namespace quelm {
namespace {

void requireTraceRoundTrip(const QByteArray& line) {
    const QByteArray text = line.trimmed();
    const auto bytes = parseHexLine(std::string_view(text.constData(), text.size()));
    if (!bytes) {
        return;
    }
    if (parseHexLine(formatHexLine(*bytes)) != bytes) {
        std::abort();
    }
}

void requireJsonLine(const QByteArray& json) {
    if (!json.endsWith('\n') || json.count('\n') != 1 ||
        !QJsonDocument::fromJson(json).isObject()) {
        std::abort();
    }
}

void replay(std::span<const std::uint8_t> input) {
    // As the command starts: the default limits, nothing recorded.
    LiveSession session([] { return AlarmLimits{}; }, nullptr);
    const QByteArray text(reinterpret_cast<const char*>(input.data()),
                          static_cast<qsizetype>(input.size()));
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype newline = text.indexOf('\n', start);
        const qsizetype end = newline < 0 ? text.size() : newline + 1;
        const QByteArray line = text.mid(start, end - start);
        start = end;
        requireTraceRoundTrip(line);
        const cli::DecodedLine decoded = cli::decodeLine(line, session);
        switch (decoded.kind) {
        case cli::DecodedLine::Kind::Skipped:
            break;
        case cli::DecodedLine::Kind::NotHex:
            return;
        case cli::DecodedLine::Kind::Event:
            requireJsonLine(decoded.json);
            break;
        }
    }
}

} // namespace
} // namespace quelm

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quelm::replay(std::span(data, size));
    return 0;
}
