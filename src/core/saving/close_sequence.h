#pragma once
// What closing the main window does, in order: the settings are written, the
// recording is offered for saving, the port is closed.

#include "core/saving/save_command.h"

#include <functional>

namespace quelm {

inline constexpr const char* kSaveBeforeClosingQuestion =
    "Do you want to save the data before closing?";

// The steps as the window provides them.
struct CloseSteps {
    std::function<void()> writeSettings;
    // The question with Yes and No; true on Yes.
    std::function<bool()> askSaveBeforeClosing;
    std::function<SaveResult()> save;
    std::function<void()> closePort;
    // Whether anybody can answer; a program told to stop cannot wait for one. Asked
    // again after each answer, as the stop may come while a question is on screen.
    std::function<bool()> attended = [] { return true; };
    // Saves without asking, and says where or why not.
    std::function<void()> saveUnattended = [] {};
    // The question was answered No: the recording is let go.
    std::function<void()> declined = [] {};
};

// Asks only when more than one sample is recorded. A Yes whose save did not
// happen (the dialog cancelled, or the save failed and said why) asks again, so
// a recording is left behind only on a No. With nobody to ask, from the start or
// since a question was put, the recording is saved without a question rather than
// lost.
void runCloseSequence(int sampleCount, const CloseSteps& steps);

} // namespace quelm
