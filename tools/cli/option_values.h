#pragma once
// The values several commands take, read one way everywhere: each option with its help,
// its limits taken from the code's own constants (the help and the messages are built
// from them), and a reader that gives the value or the message of the usage error.

#include "core/common/status.h"
#include "core/realtime/graph_channels.h"
#include "qt/report/report_pdf_qt.h"

#include <QCommandLineOption>
#include <QSize>
#include <QString>

#include <chrono>
#include <span>

namespace quelm::cli {

// A whole number from `lowest` to `highest`, or "OPTION needs a whole number from LOWEST to
// HIGHEST." (`option` as the user types it: "--port").
Result<int> wholeNumber(const QString& option, const QString& text, int lowest, int highest);

// One of `allowed`, or "OPTION takes one of A, B, C." (listed as numberList lists them).
Result<int> listedNumber(const QString& option, const QString& text, std::span<const int> allowed);
// "A, B, C": the numbers an option takes, in their order, for its help and its message.
QString numberList(std::span<const int> numbers);

// WxH (the x in either case): a picture's width and height in pixels, each from `smallest`'s
// to `largestSide`, or "OPTION takes WxH, from MINWxMINH to MAXxMAX.".
Result<QSize> pictureSize(const QString& option, const QString& text, QSize smallest,
                          int largestSide);

// -o FILE, --output=FILE: what a command writes; `description` says what it is for the
// command, `valueName` how its help names the file ("OUT.png").
QCommandLineOption outputOption(const QString& description, const QString& valueName);

// --show LIST: the channels drawn, airt, irt, airv and flow separated by commas, each at
// most once in any order. An empty name (as in "airt,") is refused like an unknown one.
QCommandLineOption shownChannelsOption();
Result<GraphChannels> shownChannels(const QString& list);

// --rate S: whole seconds between the samples of a recording, as the Sample Rate Setup
// dialog takes them.
QCommandLineOption sampleRateOption();
Result<int> sampleRateSeconds(const QString& text);

// --count N: the samples a recording ends after, 0 for until stopped. More than one data
// file holds go on over numbered files, as --split does.
QCommandLineOption sampleCountOption();
Result<int> sampleCount(const QString& text);

// --split N: a recording goes on over numbered files of at most N samples each.
QCommandLineOption samplesPerFileOption();
Result<int> samplesPerFile(const QString& text);

// --duration D: how long a recording lasts, a whole number of seconds, minutes, hours or
// days ("90s", "45m", "8h", "7d"; a plain number is seconds).
QCommandLineOption recordingDurationOption();
Result<std::chrono::seconds> recordingDuration(const QString& text);
// The samples a recording of `duration` takes at one every `rateSeconds`: the fewest that
// cover it, at least one. A recording's length is counted in samples, as --count counts it.
int samplesCovering(std::chrono::seconds duration, int rateSeconds);

// --paper a4|letter: the paper of a PDF report.
QCommandLineOption paperOption();
Result<ReportPaper> reportPaperNamed(const QString& name);

// --seconds S: how long a command that runs until stopped runs; S may have a fraction.
QCommandLineOption runSecondsOption();
Result<std::chrono::milliseconds> runDuration(const QString& text);

} // namespace quelm::cli
