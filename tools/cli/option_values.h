#pragma once
// The values several commands take, read one way everywhere: each option with its help,
// its limits taken from the code's own constants (the help and the messages are built
// from them), and a reader that gives the value or the message of the usage error.

#include "core/common/status.h"
#include "core/realtime/graph_channels.h"

#include <QCommandLineOption>
#include <QString>

#include <chrono>

namespace quelm::cli {

// A whole number from `lowest` to `highest`, or "OPTION needs a whole number from LOWEST to
// HIGHEST." (`option` as the user types it: "--port").
Result<int> wholeNumber(const QString& option, const QString& text, int lowest, int highest);

// --show LIST: the channels drawn, airt, irt, airv and flow separated by commas, each at
// most once in any order. An empty name (as in "airt,") is refused like an unknown one.
QCommandLineOption shownChannelsOption();
Result<GraphChannels> shownChannels(const QString& list);

// --rate S: whole seconds between the samples of a recording, as the Sample Rate Setup
// dialog takes them.
QCommandLineOption sampleRateOption();
Result<int> sampleRateSeconds(const QString& text);

// --count N: the samples a recording ends after, at most what the live store holds.
QCommandLineOption sampleCountOption();
Result<int> sampleCount(const QString& text);

// --seconds S: how long a command that runs until stopped runs; S may have a fraction.
QCommandLineOption runSecondsOption();
Result<std::chrono::milliseconds> runDuration(const QString& text);

} // namespace quelm::cli
