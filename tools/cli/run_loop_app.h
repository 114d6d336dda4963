#pragma once
// How the long-running commands end: after --seconds (option_values.h), at SIGINT,
// SIGTERM or SIGHUP (a closing terminal), or when their output fails.

#include <chrono>
#include <optional>

namespace quelm::cli {

// Turns SIGINT, SIGTERM and SIGHUP into a request to stop. Call it before creating
// anything that must be cleaned up (a device link), so an early signal is not lost.
void catchStopSignals();

// Runs the event loop until the duration has passed (when given), the process is asked
// to stop by one of the signals, or stopWithFailure is called. The exit status: kExitOk,
// or kExitFailure after stopWithFailure.
int runUntilDoneOrInterrupted(std::optional<std::chrono::milliseconds> duration);

// Ends runUntilDoneOrInterrupted with kExitFailure (the caller has said why).
void stopWithFailure();

} // namespace quelm::cli
