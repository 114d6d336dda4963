#pragma once
// What closing the main window does, in order: the settings are written, the
// recording is offered for saving, the port is closed.

#include "files/save_command.h"

#include <functional>

namespace quelm {

inline constexpr const char* kSaveBeforeClosingQuestion =
    "Do you want to save the data before closing?";

// The steps as the window provides them.
struct CloseSteps {
    std::function<void()> writeSettings;
    // The question with Yes and No; true on Yes.
    std::function<bool()> askSaveBeforeClosing;
    std::function<SaveOutcome()> save;
    std::function<void()> closePort;
};

// Asks only when more than one sample is recorded. A Yes whose save did not
// happen (the dialog cancelled, or the save failed and said why) asks again, so
// a recording is left behind only on a No.
void runCloseSequence(int sampleCount, const CloseSteps& steps);

} // namespace quelm
