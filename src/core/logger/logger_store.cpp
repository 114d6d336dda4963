#include "core/logger/logger_store.h"

#include "core/common/local_time.h"
#include "core/common/value_format.h"

#include <algorithm>

namespace quelm {

namespace {
constexpr const char* kRateUnit = "sec";
} // namespace

const Recording& LoggerStore::slot(int index) const {
    return slots_[static_cast<std::size_t>(std::clamp(index, 0, kSlotCount - 1))];
}

bool LoggerStore::append(const Recording& shown) {
    const bool restarted = lastIndex_ >= kCapacity - 1;
    lastIndex_ = restarted ? 0 : lastIndex_ + 1;
    slots_[static_cast<std::size_t>(lastIndex_)] = shown;
    return restarted;
}

bool LoggerStore::pick(int row, Recording& shown) {
    if (row < 0 || row > lastIndex_) {
        return false;
    }
    selectedIndex_ = row;
    shown = slot(row);
    return true;
}

LoggerRowTexts LoggerStore::rowTexts(int index) const {
    const Recording& record = slot(index);
    return {fmt::printfInt("%d", index + 1),
            formatLocalTime(record.start.seconds, kDateClockFormat),
            fmt::printfInt("%d", record.sampleRate) + kRateUnit,
            fmt::printfInt("%d", record.sampleCount())};
}

} // namespace quelm
