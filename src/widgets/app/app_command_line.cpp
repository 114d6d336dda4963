/*
 * Wraps a QCommandLineParser for the desktop program. The constructor declares the options, three
 * of them hidden from help, and the positional data files. parse fills options_ or sets error_ and
 * returns false. Value checks beyond Qt's own parsing happen in parse, and the help and version
 * queries answer for the last parse.
 */
#include "widgets/app/app_command_line.h"

#include "core/realtime/recording_control.h"
#include "qt/app/meter_source_options_qt.h"

namespace quelm {

AppCommandLine::AppCommandLine()
    : deviceOption_(
          meterDeviceOption(QStringLiteral("Talk to the meter on serial device PATH instead of the "
                                           "port chosen in the COM Port menu."))),
      simulateOption_(simulatedMeterOption(
          QStringLiteral("Start the built-in virtual meter and connect to it."))),
      traceOption_(
          lineTraceOption(QStringLiteral("Append every read from the meter as a hex line and every "
                                         "write as a # comment to FILE (replay it with quelm-cli "
                                         "decode)."))),
      screenshotOption_(QStringLiteral("screenshot"),
                        QStringLiteral("Save a picture of the main window to FILE and quit."),
                        QStringLiteral("FILE")),
      screenshotDelayOption_(QStringLiteral("screenshot-delay"),
                             QStringLiteral("Milliseconds to wait before the screenshot."),
                             QStringLiteral("MS")),
      runAtStartOption_(QStringLiteral("run-at-start"),
                        QStringLiteral("Run at S seconds per sample, without the dialog, as "
                                       "soon as the meter is heard."),
                        QStringLiteral("S")),
      helpOption_(parser_.addHelpOption()), versionOption_(parser_.addVersionOption()) {
    parser_.setApplicationDescription(
        QStringLiteral("Desktop companion of the Quelm thermo-anemometer."));
    // Hidden options are still parsed; they are only left out of the help text.
    screenshotOption_.setFlags(QCommandLineOption::HiddenFromHelp);
    screenshotDelayOption_.setFlags(QCommandLineOption::HiddenFromHelp);
    runAtStartOption_.setFlags(QCommandLineOption::HiddenFromHelp);
    parser_.addOption(deviceOption_);
    parser_.addOption(simulateOption_);
    parser_.addOption(traceOption_);
    parser_.addOption(screenshotOption_);
    parser_.addOption(screenshotDelayOption_);
    parser_.addOption(runAtStartOption_);
    parser_.addPositionalArgument(QStringLiteral("FILE.RavDat"),
                                  QStringLiteral("Saved recordings (.RavDat or .CH4) to load into "
                                                 "the Graph window at start; the last is shown. "
                                                 "A traverse file (.traverse.json) opens in the "
                                                 "Duct Traverse window."),
                                  QStringLiteral("[FILE.RavDat...]"));
}

bool AppCommandLine::parse(const QStringList& arguments) {
    // options_ is reset on each call, so nothing carries over from an earlier parse.
    options_ = {};
    // Unknown options or missing values fail here with the parser's own message.
    if (!parser_.parse(arguments)) {
        error_ = parser_.errorText();
        return false;
    }
    options_.device = parser_.value(deviceOption_);
    options_.simulate = parser_.isSet(simulateOption_);
    options_.traceFile = parser_.value(traceOption_);
    // A trace option given an empty value is rejected.
    if (parser_.isSet(traceOption_) && options_.traceFile.isEmpty()) {
        error_ = QStringLiteral("--trace needs the path of a file.");
        return false;
    }
    // The conflict is reported before an empty device path would be.
    if (options_.simulate && parser_.isSet(deviceOption_)) {
        error_ = QStringLiteral("--device and --simulate cannot be used together.");
        return false;
    }
    if (parser_.isSet(deviceOption_) && options_.device.isEmpty()) {
        error_ = QStringLiteral("--device needs the path of a serial device.");
        return false;
    }
    options_.dataFiles = parser_.positionalArguments();
    options_.screenshotFile = parser_.value(screenshotOption_);
    // The default holds unless the option is set; "0" is accepted, while negatives and non-numbers
    // fail.
    options_.screenshotDelayMs = kDefaultScreenshotDelayMs;
    if (parser_.isSet(screenshotDelayOption_)) {
        bool ok = false;
        options_.screenshotDelayMs = parser_.value(screenshotDelayOption_).toInt(&ok);
        if (!ok || options_.screenshotDelayMs < 0) {
            error_ = QStringLiteral("--screenshot-delay needs a number of milliseconds.");
            return false;
        }
    }
    if (parser_.isSet(runAtStartOption_)) {
        bool ok = false;
        options_.runAtStartSeconds = parser_.value(runAtStartOption_).toInt(&ok);
        // Both bounds are allowed, so a value equal to the shortest or longest rate passes.
        if (!ok || options_.runAtStartSeconds < RecordingControl::kShortestSampleRateSeconds ||
            options_.runAtStartSeconds > RecordingControl::kLongestSampleRateSeconds) {
            error_ = QStringLiteral("--run-at-start needs whole seconds from %1 to %2.")
                         .arg(RecordingControl::kShortestSampleRateSeconds)
                         .arg(RecordingControl::kLongestSampleRateSeconds);
            return false;
        }
    }
    // A successful parse clears any error from an earlier failure.
    error_.clear();
    return true;
}

QString AppCommandLine::helpText() const {
    // Before the application object exists the parser cannot name the program.
    QString text = parser_.helpText();
    text.replace(QStringLiteral("<executable_name>"), QLatin1StringView(kProgramName));
    return text;
}

// These reflect only the arguments given to the last call of parse.
bool AppCommandLine::helpRequested() const {
    return parser_.isSet(helpOption_);
}

bool AppCommandLine::versionRequested() const {
    return parser_.isSet(versionOption_);
}

} // namespace quelm
