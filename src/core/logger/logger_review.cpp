/*
 * Keeps the Graph window's state across the window's lifetimes and moves records through it. load
 * reads a file into the shown record and marks it pending; the next paint's appendPending copies
 * it into the store and keeps its file beside it. pick copies a listed record back into the shown
 * record. The visible span, its statistics and the Y fit read the layout as last computed, so they
 * rely on a paint having run computeLevel0 for the current record.
 */
#include "core/logger/logger_review.h"

#include "core/formats/data_file.h"
#include "core/realtime/y_axis_fit.h"

namespace quelm {

bool LoggerReview::beginLoad() {
    if (!flags_.loggerOpen) {
        return false;
    }
    // The zoom is reset before a file is chosen, so even a cancelled load returns to the full
    // view.
    zoom_.reset();
    return true;
}

Status LoggerReview::load(const std::filesystem::path& path) {
    if (path.empty()) {
        return Status::success();
    }
    Result<Recording> loaded = readDataFile(path);
    if (!loaded) {
        // A failed read drops any pending record but leaves shown_ as it was, so an earlier load
        // still waiting will not be appended.
        flags_.recordPending = false;
        return loaded.status();
    }
    shown_ = std::move(loaded.value());
    pendingFile_ = path;
    flags_.recordPending = true;
    flags_.loggerOpen = true;
    zoom_.reset();
    return Status::success();
}

std::optional<LoggerReview::Appended> LoggerReview::appendPending() {
    if (!flags_.recordPending) {
        return std::nullopt;
    }
    // slotFiles_ restarts together with the store, which keeps slotFiles_[i] the file of slot i.
    const bool restarted = store_.append(shown_);
    if (restarted) {
        slotFiles_.clear();
    }
    slotFiles_.push_back(pendingFile_);
    shownSlot_ = store_.lastIndex();
    return Appended{store_.lastIndex(), restarted};
}

bool LoggerReview::pick(int row) {
    if (!store_.pick(row, shown_)) {
        return false;
    }
    shownSlot_ = row;
    zoom_.reset();
    return true;
}

void LoggerReview::applyYAxis(YAxisIndices selection) {
    YScale scale{shown_.yAxis.yGain, shown_.yAxis.yOffset};
    applyYAxisSelection(scale, selection);
    shown_.yAxis = {scale.yGain, scale.yOffset};
}

SampleSpan LoggerReview::visibleSamples() const {
    // A count mismatch means the layout still holds another record's tables, so no span is given
    // until a paint recomputes them.
    if (store_.empty() || layout_.sampleCount() != shown_.sampleCount()) {
        return {};
    }
    return layout_.visibleSamples(shownLevel(), zoom_.scrollOffset());
}

StretchStatistics LoggerReview::visibleStatistics() const {
    return stretchStatistics(shown_, visibleSamples());
}

Result<YAxisIndices> LoggerReview::yAxisFit() const {
    const auto storedAt = [this](Channel channel, int i) {
        return shown_.samples[static_cast<std::size_t>(i)][channel];
    };
    const std::optional<ValueRange> values =
        plottedRange(storedAt, visibleSamples(), show_, shown_.units);
    const int level = shownLevel();
    // The window pairs level 0's grid with the shown level's, so the fit takes the zoom into
    // account.
    const AxisWindow window =
        axisWindow(layout_.gridValue(0, 0), layout_.gridValue(kTopGridLine, 0),
                   layout_.gridValue(0, level), layout_.gridValue(kTopGridLine, level));
    return fitYAxis(values, window);
}

std::optional<LoggerReview::ShownFile> LoggerReview::shownFile() const {
    if (!showsFile()) {
        return std::nullopt;
    }
    if (flags_.recordPending) {
        return ShownFile{pendingFile_, shown_};
    }
    // Returning the stored slot rather than shown_ leaves out any applyYAxis change.
    return ShownFile{slotFiles_.at(static_cast<std::size_t>(*shownSlot_)),
                     store_.slot(*shownSlot_)};
}

void LoggerReview::close() {
    // Resetting the flags also drops a pending record; show_ and layout_ are kept.
    flags_ = LoggerFlags{};
    zoom_.reset();
    store_.clear();
    slotFiles_.clear();
    shownSlot_.reset();
}

} // namespace quelm
