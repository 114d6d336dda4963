/*
 * Turns one line of decode's input into a DecodedLine: the line is trimmed, blank and # lines are
 * skipped, and any other line is read as hex pairs and applied to the session's reading with time
 * 0.
 */
#include "cli/decode_line.h"

#include "cli/reading_json.h"

#include "core/meter/hex_line.h"

#include <string_view>

namespace quelm::cli {

DecodedLine decodeLine(const QByteArray& line, LiveSession& session) {
    const QByteArray text = line.trimmed();
    if (text.isEmpty() || text.startsWith('#')) {
        return {};
    }
    const auto bytes = parseHexLine(std::string_view(text.constData(), text.size()));
    if (!bytes) {
        return {.kind = DecodedLine::Kind::NotHex, .json = {}};
    }
    // Replayed events carry no time: nothing is recorded here.
    const auto reading = session.reading().apply(*bytes, 0);
    // A decoded frame gives the reading's JSON, and anything else gives the not-a-frame JSON.
    return {.kind = DecodedLine::Kind::Event,
            .json = jsonLine(reading ? readingJson(reading.value(), session) : notFrameJson())};
}

} // namespace quelm::cli
