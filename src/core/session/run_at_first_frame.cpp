/*
 * Carries out Run once, at the first decoded frame where Run is enabled, until again() rearms it.
 */
#include "core/session/run_at_first_frame.h"

namespace quelm {

void RunAtFirstFrame::frameDecoded(std::span<const std::uint8_t>, const MeterReading&) {
    if (done_ || !recording_.runEnabled()) {
        return;
    }
    done_ = true;
    recording_.run(prompts_);
    everRan_ = true;
    if (ran_) {
        ran_();
    }
}

} // namespace quelm
