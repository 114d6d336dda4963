#include "files/close_sequence.h"

namespace quelm {

namespace {
// Fewer samples than this are not worth a question.
constexpr int kSamplesWorthAsking = 2;
} // namespace

void runCloseSequence(int sampleCount, const CloseSteps& steps) {
    steps.writeSettings();
    if (sampleCount >= kSamplesWorthAsking) {
        if (!steps.attended()) {
            steps.saveUnattended();
        } else {
            while (steps.askSaveBeforeClosing() && steps.save() != SaveOutcome::Saved) {
            }
        }
    }
    steps.closePort();
}

} // namespace quelm
