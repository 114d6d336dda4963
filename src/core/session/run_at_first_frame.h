#pragma once
// Run with a preset rate at the first frame that makes it available, for a recording that
// nobody starts by hand: `quelm --run` and `quelm-cli record`. Nobody is asked, so nothing
// is given up: a recording the store held before (a restored one) keeps its journal.

#include "core/meter/meter_session.h"
#include "core/realtime/recording_control.h"

#include <functional>

namespace quelm {

class RunAtFirstFrame final : public SessionListener {
public:
    // `ran` is called right after each Run it carries out.
    RunAtFirstFrame(RecordingControl& recording, int seconds, std::function<void()> ran)
        : recording_(recording), prompts_(seconds), ran_(std::move(ran)) {}

    void frameDecoded(std::span<const std::uint8_t> bytes, const MeterReading& reading) override;

    // Run again at the next frame that makes Run available: the meter came back after the
    // recording ended with a lost link.
    void again() { done_ = false; }
    // A Run was carried out since the start.
    bool everRan() const { return everRan_; }

private:
    RecordingControl& recording_;
    PresetRunPrompts prompts_;
    std::function<void()> ran_;
    bool done_ = false;
    bool everRan_ = false;
};

} // namespace quelm
