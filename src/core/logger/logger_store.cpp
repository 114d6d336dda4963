#include "core/logger/logger_store.h"

#include "core/common/local_time.h"
#include "core/common/value_format.h"

#include <algorithm>

namespace quelm {

namespace {
constexpr const char* kRateUnit = "sec";
} // namespace

LoggerStore::LoggerStore() : slots_(std::make_unique<std::array<LoggerRecord, kSlotCount>>()) {}

const LoggerRecord& LoggerStore::slot(int index) const {
    return (*slots_)[static_cast<std::size_t>(std::clamp(index, 0, kSlotCount - 1))];
}

void copyRecord(const LoggerRecord& from, LoggerRecord& to) {
    const int count = std::clamp(from.sampleCount, 0, LoggerRecord::kMaxSamples);
    to.sampleCount = count;
    std::copy_n(from.samples.begin(), count, to.samples.begin());
    to.startParts = from.startParts;
    to.startTime = from.startTime;
    to.sampleRate = from.sampleRate;
    to.tempInF = from.tempInF;
    to.velocityUnitIndex = from.velocityUnitIndex;
    to.velocityFactor = from.velocityFactor;
    to.tempUnitText = from.tempUnitText;
    to.velocityUnitText = from.velocityUnitText;
    to.yGain = from.yGain;
    to.yOffset = from.yOffset;
}

bool LoggerStore::append(LoggerRecord& shown) {
    const bool restarted = lastIndex_ >= kCapacity - 1;
    lastIndex_ = restarted ? 0 : lastIndex_ + 1;
    LoggerRecord& target = (*slots_)[static_cast<std::size_t>(lastIndex_)];
    copyRecord(shown, target);
    // Parts that name no moment (only a damaged file has them) show as the epoch.
    target.startTime = secondsFromLocalTimeParts(shown.startParts).value_or(0);
    shown.startTime = target.startTime;
    return restarted;
}

bool LoggerStore::pick(int row, LoggerRecord& shown) {
    if (row < 0 || row > lastIndex_) {
        return false;
    }
    selectedIndex_ = row;
    copyRecord(slot(row), shown);
    return true;
}

LoggerRowTexts LoggerStore::rowTexts(int index) const {
    const LoggerRecord& record = slot(index);
    return {fmt::printfInt("%d", index + 1), formatLocalTime(record.startTime, kDateClockFormat),
            fmt::printfInt("%d", record.sampleRate) + kRateUnit,
            fmt::printfInt("%d", record.sampleCount)};
}

} // namespace quelm
