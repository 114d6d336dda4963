/*
 * Keeps logged records in a fixed array of slots on the heap and moves them to and from a caller's
 * shown record. append fills the slot after lastIndex_ and wraps to 0 at kCapacity. pick copies a
 * filled slot back into the shown record, and rowTexts formats one slot for a list row. Start
 * times are rebuilt from their broken-down parts with the local time zone.
 */
#include "logger/logger_store.h"

#include "common/local_time.h"
#include "common/value_format.h"

#include <algorithm>
#include <ctime>
#include <limits>

namespace quelm {

namespace {
constexpr int kTmYearBase = 1900;
constexpr const char* kRateUnit = "sec";
} // namespace

LoggerStore::LoggerStore() : slots_(std::make_unique<std::array<LoggerRecord, kSlotCount>>()) {}

const LoggerRecord& LoggerStore::slot(int index) const {
    // The index is clamped, so -1 reads slot 0 and kSlotCount reads the last slot instead of
    // running past the array.
    return (*slots_)[static_cast<std::size_t>(std::clamp(index, 0, kSlotCount - 1))];
}

void copyRecord(const LoggerRecord& from, LoggerRecord& to) {
    // Only the first count samples are copied. A negative count copies none, a count above
    // kMaxSamples is cut to it, and samples past count keep their older values in the target.
    const int count = std::clamp(from.sampleCount, 0, LoggerRecord::kMaxSamples);
    to.sampleCount = count;
    std::copy_n(from.samples.begin(), count, to.samples.begin());
    to.startParts = from.startParts;
    to.startTime = from.startTime;
    to.sampleRate = from.sampleRate;
    to.tempInF = from.tempInF;
    to.velocityFactor = from.velocityFactor;
    to.tempUnitText = from.tempUnitText;
    to.velocityUnitText = from.velocityUnitText;
    to.yGain = from.yGain;
    to.yOffset = from.yOffset;
}

bool LoggerStore::append(LoggerRecord& shown) {
    // When lastIndex_ is kCapacity - 1, the next record goes to slot 0 and restarted is reported;
    // otherwise it goes to lastIndex_ + 1.
    const bool restarted = lastIndex_ >= kCapacity - 1;
    lastIndex_ = restarted ? 0 : lastIndex_ + 1;
    LoggerRecord& target = (*slots_)[static_cast<std::size_t>(lastIndex_)];
    copyRecord(shown, target);
    // startTime is computed from startParts rather than copied, and it is written back so that the
    // shown and stored records agree.
    target.startTime = localTimeFromParts(shown.startParts);
    shown.startTime = target.startTime;
    return restarted;
}

bool LoggerStore::pick(int row, LoggerRecord& shown) {
    // Only rows 0 through lastIndex_ can be picked.
    if (row < 0 || row > lastIndex_) {
        return false;
    }
    selectedIndex_ = row;
    copyRecord(slot(row), shown);
    return true;
}

LoggerRowTexts LoggerStore::rowTexts(int index) const {
    const LoggerRecord& record = slot(index);
    // Row numbers are one-based, so slot 0 shows "1"; the rate gets "sec" appended, for example
    // "5sec".
    return {fmt::printfInt("%d", index + 1), formatLocalTime(record.startTime, kDateClockFormat),
            fmt::printfInt("%d", record.sampleRate) + kRateUnit,
            fmt::printfInt("%d", record.sampleCount)};
}

std::int64_t localTimeFromParts(const StartTimeParts& parts) {
    // Parts come from a file: keep the arithmetic inside int before mktime sees it.
    const auto fit = [](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    };
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0. The subtraction is done in 64 bits so that an
    // extreme year cannot overflow before it is clamped into int.
    local.tm_year = fit(std::int64_t{parts.year} - kTmYearBase);
    local.tm_mon = fit(std::int64_t{parts.month} - 1);
    local.tm_mday = parts.day;
    local.tm_hour = parts.hour;
    local.tm_min = parts.minute;
    local.tm_sec = parts.second;
    // -1 lets mktime choose daylight saving from the zone's rules for that date.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

} // namespace quelm
