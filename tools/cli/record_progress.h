#pragma once
// What `quelm-cli record` tells standard error while it records. On a terminal one line
// rewrites itself at every sample: the samples so far, the file they go to, the time since
// the recording's first sample and the newest values. Every file saved gets a line of its
// own (its samples, its name, its start), on a terminal or not, so a log reads one line a
// file. With --quiet only what went wrong is told.

#include "core/common/channels.h"
#include "core/common/recording.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace quelm::cli {

// The newest sample, as the terminal's line shows it.
struct SampleProgress {
    std::int64_t recorded = 0;
    std::int64_t target = 0; // 0 for until stopped
    std::filesystem::path file;
    std::int64_t secondsSinceFirst = 0;
    ChannelValues values{};
    DisplayUnitState units;
};

class RecordProgress {
public:
    enum class Detail { Everything, ErrorsOnly };
    explicit RecordProgress(Detail detail);

    // After each committed sample.
    void sample(const SampleProgress& progress);
    // How the recording goes (a file saved, the meter gone or back); not with --quiet.
    void note(const std::string& text);
    // What went wrong, always.
    void error(const std::string& text);
    // Ends the terminal's line before the command ends.
    void finish();

private:
    void say(const std::string& text);

    Detail detail_;
    bool terminal_;
    std::string shown_; // the terminal's line, empty while there is none
};

} // namespace quelm::cli
