#include "core/saving/close_sequence.h"

namespace quelm {

namespace {
// Fewer samples than this are not worth a question.
constexpr int kSamplesWorthAsking = 2;
} // namespace

void runCloseSequence(int sampleCount, const CloseSteps& steps) {
    steps.writeSettings();
    if (sampleCount >= kSamplesWorthAsking) {
        bool settled = false;
        while (!settled && steps.attended()) {
            const bool yes = steps.askSaveBeforeClosing();
            // A stop signal dismisses the question or the Save dialog on its way: that
            // is nobody's No, and the recording is saved without asking.
            if (!steps.attended()) {
                break;
            }
            if (!yes) {
                steps.declined();
                settled = true;
            } else {
                // Cancelled, or failed and said why: the question comes again.
                const SaveResult saved = steps.save();
                settled = saved && saved.value();
            }
        }
        if (!settled) {
            steps.saveUnattended();
        }
    }
    steps.closePort();
}

} // namespace quelm
