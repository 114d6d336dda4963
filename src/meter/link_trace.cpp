/*
 * Records serial traffic by appending to a text file. Read bytes become hex lines, while writes,
 * empty reads and drops become "#" comment lines stamped with UTC time. TracedLinkPort calls the
 * wrapped port first and then logs the call with its own clock. Every line is flushed at once, so
 * the file stays current while the program runs.
 */
#include "meter/link_trace.h"

#include "meter/hex_line.h"

#include <chrono>
#include <cstdio>

namespace quelm {

std::string utcTimestamp(std::int64_t msSinceEpoch) {
    using namespace std::chrono;
    const sys_time<milliseconds> time{milliseconds{msSinceEpoch}};
    // Flooring to whole days keeps times before the epoch right: -1 ms falls on the previous day
    // at 23:59:59.999.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    // 32 bytes hold the 24-character stamp and its terminator for any four-digit year.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                  int(clock.minutes().count()), int(clock.seconds().count()),
                  int(clock.subseconds().count()));
    return text;
}

TraceWriter::TraceWriter(const std::filesystem::path& file) : out_(file, std::ios::app) {}

void TraceWriter::recordRead(std::span<const std::uint8_t> bytes, std::int64_t msSinceEpoch) {
    if (bytes.empty()) {
        comment(msSinceEpoch, "read nothing");
        return;
    }
    // Data lines carry no timestamp; only comment lines do.
    out_ << formatHexLine(bytes) << '\n' << std::flush;
}

void TraceWriter::recordWrite(std::span<const std::uint8_t> bytes, bool accepted,
                              std::int64_t msSinceEpoch) {
    comment(msSinceEpoch, "write " + formatHexLine(bytes) + (accepted ? "" : " (refused)"));
}

void TraceWriter::recordDrop(std::string_view reason, std::int64_t msSinceEpoch) {
    comment(msSinceEpoch, "dropped: " + std::string(reason));
}

void TraceWriter::comment(std::int64_t msSinceEpoch, const std::string& text) {
    out_ << "# " << utcTimestamp(msSinceEpoch) << ' ' << text << '\n' << std::flush;
}

Status TracedLinkPort::write(std::span<const std::uint8_t> bytes) {
    // The write happens before it is traced, the trace notes whether the port accepted it, and the
    // status is returned unchanged.
    Status status = port_.write(bytes);
    trace_.recordWrite(bytes, status.ok(), clock_());
    return status;
}

std::vector<std::uint8_t> TracedLinkPort::readAll() {
    std::vector<std::uint8_t> bytes = port_.readAll();
    // Each readAll is traced, and an empty result is logged as "read nothing".
    trace_.recordRead(bytes, clock_());
    return bytes;
}

} // namespace quelm
