#pragma once
// How the long-running commands end: after --seconds, or at SIGINT or SIGTERM.

#include <QString>

#include <chrono>
#include <optional>

namespace quelm::cli {

// The value of --seconds: a number above zero. Empty when it is not one.
std::optional<std::chrono::milliseconds> parseRunSeconds(const QString& text);

// Turns SIGINT and SIGTERM into a request to stop. Call it before telling
// anyone the process is ready, so an early signal is not lost.
void catchStopSignals();

// Runs the event loop until the duration has passed (when given) or the
// process is asked to stop by SIGINT or SIGTERM.
void runUntilDoneOrInterrupted(std::optional<std::chrono::milliseconds> duration);

} // namespace quelm::cli
