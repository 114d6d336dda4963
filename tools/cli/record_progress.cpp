#include "cli/record_progress.h"

#include "cli/commands.h"

#include "core/common/channel_descriptors.h"
#include "core/common/program_message.h"
#include "core/common/value_format.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace quelm::cli {

namespace {

// Back to the line's start and clear it: the terminal's line is drawn over itself.
constexpr const char* kRedrawLine = "\r\033[K";
constexpr std::size_t kAssumedColumns = 80;
constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::int64_t kSecondsPerHour = 60 * kSecondsPerMinute;
constexpr std::int64_t kSecondsPerDay = 24 * kSecondsPerHour;
constexpr std::size_t kElapsedTextSize = 32; // "106751991167300d 23:59:59" at most

// A line longer than the terminal would wrap, and the next one could no longer draw over it.
std::size_t terminalColumns() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return kAssumedColumns;
}

// "H:MM:SS", with the days before it from a day on ("2d 03:04:05").
std::string elapsedText(std::int64_t seconds) {
    const std::int64_t days = seconds / kSecondsPerDay;
    const std::int64_t hours = seconds % kSecondsPerDay / kSecondsPerHour;
    const std::int64_t minutes = seconds % kSecondsPerHour / kSecondsPerMinute;
    const std::int64_t rest = seconds % kSecondsPerMinute;
    char text[kElapsedTextSize];
    if (days > 0) {
        std::snprintf(text, sizeof text, "%" PRId64 "d %02" PRId64 ":%02" PRId64 ":%02" PRId64,
                      days, hours, minutes, rest);
    } else {
        std::snprintf(text, sizeof text, "%" PRId64 ":%02" PRId64 ":%02" PRId64, hours, minutes,
                      rest);
    }
    return text;
}

// The values of a sample as the export writes them, with their units.
std::string valuesText(const ChannelValues& values, const DisplayUnitState& units) {
    std::string text;
    for (const ChannelDescriptor& channel : kChannelDescriptors) {
        const Channel c = channel.channel;
        text += (c == 0 ? "" : " ") +
                fmt::channelValueText(c, values[c], units.tempInF != 0, units.velocityFactor) +
                meterUnitText(c, units);
    }
    return text;
}

} // namespace

RecordProgress::RecordProgress(Detail detail)
    : detail_(detail), terminal_(::isatty(STDERR_FILENO) == 1) {}

void RecordProgress::sample(const SampleProgress& progress) {
    if (!terminal_ || detail_ == Detail::ErrorsOnly) {
        return;
    }
    std::string line = progress.file.filename().string() + ": " + std::to_string(progress.recorded);
    // "1 sample", "1 of 1 sample", "2 samples", "1 of 5 samples": the last number counts.
    const std::int64_t counted = progress.target > 0 ? progress.target : progress.recorded;
    if (progress.target > 0) {
        line += " of " + std::to_string(progress.target);
    }
    line += std::string(counted == 1 ? " sample, " : " samples, ") +
            elapsedText(progress.secondsSinceFirst) + "; " +
            valuesText(progress.values, progress.units);
    // The last column stays free: some terminals wrap on reaching it.
    line.resize(std::min(line.size(), terminalColumns() - 1));
    shown_ = line;
    std::fprintf(stderr, "%s%s", kRedrawLine, shown_.c_str());
    std::fflush(stderr);
}

void RecordProgress::note(const std::string& text) {
    if (detail_ == Detail::Everything) {
        say(text);
    }
}

void RecordProgress::error(const std::string& text) {
    say(text);
}

void RecordProgress::say(const std::string& text) {
    // Over the terminal's line, which is drawn again below it.
    if (!shown_.empty()) {
        std::fputs(kRedrawLine, stderr);
    }
    printMessage(kProgramName, "record", text);
    if (!shown_.empty()) {
        std::fprintf(stderr, "%s", shown_.c_str());
        std::fflush(stderr);
    }
}

void RecordProgress::finish() {
    if (!shown_.empty()) {
        std::fputc('\n', stderr);
        shown_.clear();
    }
}

} // namespace quelm::cli
