/*
 * Builds the three shared command-line options by name; only --device and --trace take a value,
 * shown in the help as PATH and FILE, and each program supplies its own description.
 */
#include "qt/app/meter_source_options_qt.h"

namespace quelm {

QCommandLineOption meterDeviceOption(const QString& description) {
    return QCommandLineOption(QStringLiteral("device"), description, QStringLiteral("PATH"));
}

QCommandLineOption simulatedMeterOption(const QString& description) {
    return QCommandLineOption(QStringLiteral("simulate"), description);
}

QCommandLineOption lineTraceOption(const QString& description) {
    return QCommandLineOption(QStringLiteral("trace"), description, QStringLiteral("FILE"));
}

} // namespace quelm
