#pragma once
// One line of `quelm-cli decode`'s input, as the command takes it: skipped when empty or a
// "#" comment, refused when it is not hexadecimal byte pairs, otherwise one receive event
// decoded through the session into its JSON line.

#include "core/session/live_session.h"

#include <QByteArray>

namespace quelm::cli {

struct DecodedLine {
    enum class Kind { Skipped, NotHex, Event };
    Kind kind = Kind::Skipped;
    QByteArray json; // Kind::Event: one compact JSON object and its newline
};

// `line` with or without its line end; the session keeps the decoder state across lines.
DecodedLine decodeLine(const QByteArray& line, LiveSession& session);

} // namespace quelm::cli
