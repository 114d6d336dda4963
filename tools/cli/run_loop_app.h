#pragma once
// How the long-running commands end: after --seconds (option_values.h), at a stop signal
// (qt/app/stop_signals_qt.h: SIGINT, SIGTERM, or SIGHUP from a closing terminal, each
// unless ignored at start), or when their output fails. Call catchStopSignals() before
// creating anything that must be cleaned up (a device link), so an early signal is not lost.

#include "qt/app/stop_signals_qt.h"

#include <chrono>
#include <optional>

namespace quelm::cli {

// Runs the event loop until the duration has passed (when given), the process is asked
// to stop by a stop signal, or stopWithFailure is called. The exit status: kExitOk, or
// kExitFailure after stopWithFailure.
int runUntilDoneOrInterrupted(std::optional<std::chrono::milliseconds> duration);

// Ends runUntilDoneOrInterrupted with kExitFailure (the caller has said why).
void stopWithFailure();

} // namespace quelm::cli
