#include "core/logger/logger_review.h"

#include "core/files/data_file.h"

namespace quelm {

bool LoggerReview::beginLoad() {
    if (!flags_.loggerOpen) {
        return false;
    }
    zoom_.reset();
    return true;
}

std::string LoggerReview::load(const std::filesystem::path& path) {
    if (path.empty()) {
        return {};
    }
    // Read aside first, so a bad file never reaches the shown record.
    Recording loaded;
    const DataFileReadResult result = readDataFile(path, loaded);
    if (!result.ok()) {
        // A file that ends early is refused whole: half a recording listed as
        // if it were complete would mislead.
        flags_.recordPending = false;
        return result.reason();
    }
    shown_ = std::move(loaded);
    flags_.recordPending = true;
    flags_.loggerOpen = true;
    zoom_.reset();
    return {};
}

std::optional<LoggerReview::Appended> LoggerReview::appendPending() {
    if (!flags_.recordPending) {
        return std::nullopt;
    }
    const bool restarted = store_.append(shown_);
    return Appended{store_.lastIndex(), restarted};
}

bool LoggerReview::pick(int row) {
    if (!store_.pick(row, shown_)) {
        return false;
    }
    zoom_.reset();
    return true;
}

void LoggerReview::applyYAxis(YAxisIndices selection) {
    YScale scale{shown_.yAxis.yGain, shown_.yAxis.yOffset};
    applyYAxisSelection(scale, selection);
    shown_.yAxis = {scale.yGain, scale.yOffset};
}

void LoggerReview::close() {
    flags_ = LoggerFlags{};
    zoom_.reset();
    store_.clear();
}

} // namespace quelm
