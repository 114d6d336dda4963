#pragma once
// The program's command line:
// quelm [--device PATH] [--simulate] [--trace FILE] [FILE.RavDat... | FILE.traverse.json]

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace quelm {

// The program as it is typed, and as its messages name it.
inline constexpr char kProgramName[] = "quelm";

struct StartOptions {
    QString device; // a serial device to use instead of the port number
    bool simulate = false;
    QString traceFile;     // every read and write of the serial line is appended here
    QStringList dataFiles; // data files to load at start, the last one shown
    // Developer aid: save a picture of the main window to this file, then quit.
    QString screenshotFile;
    int screenshotDelayMs = 0;
    // Developer aid: Run at this many seconds per sample, without its dialog, as soon as
    // the meter is heard; 0 leaves Run to the user.
    int runAtStartSeconds = 0;
};

class AppCommandLine {
public:
    static constexpr int kDefaultScreenshotDelayMs = 3000;

    AppCommandLine();

    // arguments[0] is the program. False for options that make no sense; see errorText().
    bool parse(const QStringList& arguments);

    bool helpRequested() const;
    bool versionRequested() const;
    QString helpText() const;
    QString errorText() const { return error_; }
    const StartOptions& options() const { return options_; }

private:
    QCommandLineParser parser_;
    QCommandLineOption deviceOption_;
    QCommandLineOption simulateOption_;
    QCommandLineOption traceOption_;
    QCommandLineOption screenshotOption_;
    QCommandLineOption screenshotDelayOption_;
    QCommandLineOption runAtStartOption_;
    QCommandLineOption helpOption_;
    QCommandLineOption versionOption_;
    StartOptions options_;
    QString error_;
};

} // namespace quelm
