#pragma once
// The options both programs take to choose the meter their link talks to and to trace what
// passes on its line: each declared here once, its name and the name of its value, so that
// `quelm --device PATH` and `quelm-cli monitor --device PATH` cannot drift apart. Each
// program describes them in its own help: the window's words are not a command's.

#include <QCommandLineOption>
#include <QString>

namespace quelm {

// --device PATH: the serial device the meter is on.
QCommandLineOption meterDeviceOption(const QString& description);
// --simulate: a virtual meter on a pseudo-terminal instead of a device.
QCommandLineOption simulatedMeterOption(const QString& description);
// --trace FILE: every read and write of the serial line, appended to FILE.
QCommandLineOption lineTraceOption(const QString& description);

} // namespace quelm
