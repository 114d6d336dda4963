#pragma once
// A command's standard streams with every read and write checked: a failure ends the
// command with a message naming the stream and a non-zero status, never a silent loss
// of output or a loop that reads nothing forever.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <optional>

namespace quelm::cli {

// Results written to standard output (or any open stream).
class CheckedOutput {
public:
    // `command` names the command in messages ("decode").
    explicit CheckedOutput(const char* command);

    // False, with a message, when standard output cannot be opened.
    bool openStandardOutput();
    // Writes all of `bytes`; with `flush`, hands them to the system at once. False, with one
    // message, when the stream fails, and from then on.
    bool write(const QByteArray& bytes, bool flush = false);
    bool finish(); // flushes; false, with one message, when that fails

    bool failed() const { return failed_; }

private:
    bool fail();

    QString command_;
    QFile file_;
    bool failed_ = false;
};

// Lines read from a file or standard input.
class CheckedInput {
public:
    explicit CheckedInput(const char* command);
    ~CheckedInput();
    CheckedInput(const CheckedInput&) = delete;
    CheckedInput& operator=(const CheckedInput&) = delete;

    // False, with a message naming the file, when it cannot be opened.
    bool openFile(const QString& path);
    bool openStandardInput();

    // A line longer than this is refused as a read error: input without line ends
    // must not grow memory without bound.
    static constexpr qsizetype kMaxLineBytes = 1 << 20;

    // The next line, with its line end; empty when the input is over. After a read error it
    // has told the user and answers nothing more: failed() tells the two apart.
    std::optional<QByteArray> readLine();
    bool failed() const { return failed_; }

private:
    QString command_;
    QString name_;
    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
    bool failed_ = false;
};

} // namespace quelm::cli
