#include "core/logger/logger_review.h"

#include "core/formats/data_file.h"

namespace quelm {

bool LoggerReview::beginLoad() {
    if (!flags_.loggerOpen) {
        return false;
    }
    zoom_.reset();
    return true;
}

Status LoggerReview::load(const std::filesystem::path& path) {
    if (path.empty()) {
        return Status::success();
    }
    Result<Recording> loaded = readDataFile(path);
    if (!loaded) {
        flags_.recordPending = false;
        return loaded.status();
    }
    shown_ = std::move(loaded.value());
    flags_.recordPending = true;
    flags_.loggerOpen = true;
    zoom_.reset();
    return Status::success();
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
