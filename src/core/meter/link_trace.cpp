/*
 * Records serial traffic in a size-capped trace file. TracedLinkPort passes each LinkPort call
 * through and, after a write or read, gives TraceWriter the bytes and a clock reading. Reads
 * become bare hex lines; writes, empty reads and drops become '#' comments stamped by
 * utcTimestamp. Every record goes through append, which keeps the counted file size under the
 * limit. At the limit or on a write error, append writes a final notice if it fits, then stops
 * tracing for good.
 */
#include "core/meter/link_trace.h"

#include "core/common/file_error_text.h"
#include "core/meter/hex_line.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <system_error>

namespace quelm {

// Splits the instant at midnight UTC: for example, 1500 gives 1970-01-01 and 00:00:01.500, so the
// text is "1970-01-01T00:00:01.500Z".
std::string utcTimestamp(std::int64_t msSinceEpoch) {
    using namespace std::chrono;
    const sys_time<milliseconds> time{milliseconds{msSinceEpoch}};
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                  int(clock.minutes().count()), int(clock.seconds().count()),
                  int(clock.subseconds().count()));
    return text;
}

namespace {

// Room kept below the limit for the comment that ends a trace.
constexpr std::uintmax_t kEndCommentRoom = 128;

} // namespace

TraceWriter::TraceWriter(const std::filesystem::path& file, std::uintmax_t limitBytes)
    : path_(file), out_(file, std::ios::app | std::ios::binary), limit_(limitBytes) {
    opened_ = out_.good();
    tracing_ = opened_;
    // Counting starts at the file's existing size, so text already in the file counts against the
    // limit.
    std::error_code ec;
    const auto existing = std::filesystem::file_size(file, ec);
    size_ = ec ? 0 : existing; // not a regular file (a pipe, a terminal): counted from here
}

void TraceWriter::recordRead(std::span<const std::uint8_t> bytes, std::int64_t msSinceEpoch) {
    if (bytes.empty()) {
        comment(msSinceEpoch, "read nothing");
        return;
    }
    append(formatHexLine(bytes) + '\n', msSinceEpoch);
}

void TraceWriter::recordWrite(std::span<const std::uint8_t> bytes, bool accepted,
                              std::int64_t msSinceEpoch) {
    comment(msSinceEpoch, "write " + formatHexLine(bytes) + (accepted ? "" : " (refused)"));
}

void TraceWriter::recordDrop(std::string_view reason, std::int64_t msSinceEpoch) {
    comment(msSinceEpoch, "dropped: " + std::string(reason));
}

void TraceWriter::comment(std::int64_t msSinceEpoch, const std::string& text) {
    append("# " + utcTimestamp(msSinceEpoch) + ' ' + text + '\n', msSinceEpoch);
}

// The check keeps kEndCommentRoom free so the stop notice normally still fits. With limit 1000 and
// size 900, a 50-byte line fails (900+50+128 > 1000). The notice is then written only if 900 plus
// its length stays within 1000.
void TraceWriter::append(const std::string& line, std::int64_t msSinceEpoch) {
    if (!tracing_) {
        return;
    }
    if (size_ + line.size() + kEndCommentRoom > limit_) {
        const std::string notice = "the trace " + pathText(path_) + " reached its limit of " +
                                   std::to_string(limit_) + " bytes; tracing stopped";
        const std::string last = "# " + utcTimestamp(msSinceEpoch) + ' ' + notice + '\n';
        if (size_ + last.size() <= limit_) {
            out_ << last << std::flush;
        }
        stop(notice);
        return;
    }
    // errno is cleared so that a nonzero value afterwards comes from this write and not from an
    // earlier call.
    errno = 0;
    out_ << line << std::flush;
    if (!out_) {
        const int error = errno;
        stop("cannot write the trace to " + pathText(path_) + ": " +
             (error != 0 ? std::generic_category().message(error) : "write error") +
             "; tracing stopped");
        return;
    }
    size_ += line.size();
}

// Reached only while tracing_ is true, and it clears it, so the handler is told at most once and
// every later record is ignored.
void TraceWriter::stop(const std::string& notice) {
    tracing_ = false;
    out_.close();
    if (onStop_) {
        onStop_(notice);
    }
}

// The port is written first so the trace can mark a refused write; the port's status is returned
// unchanged.
Status TracedLinkPort::write(std::span<const std::uint8_t> bytes) {
    Status status = port_.write(bytes);
    trace_.recordWrite(bytes, status.ok(), clock_());
    return status;
}

std::vector<std::uint8_t> TracedLinkPort::readAll() {
    std::vector<std::uint8_t> bytes = port_.readAll();
    trace_.recordRead(bytes, clock_());
    return bytes;
}

} // namespace quelm
