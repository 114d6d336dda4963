/*
 * Each read and write of a command's streams is checked. The first failure prints a single message
 * naming the command and the stream. From then on, the object stays failed and every call answers
 * false or nothing. Output goes through a QFile opened on stdout. Input is read byte by byte from
 * a C stream, and only a stream that this object opened itself is closed.
 */
#include "cli/checked_output.h"

#include "cli/commands.h"

#include "core/common/program_message.h"
#include "qt/common/filesystem_path_qt.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quelm::cli {

namespace {

void tell(const QString& command, const QString& what, const QString& reason) {
    printMessage(kProgramName, qPrintable(command), qPrintable(what + ": " + reason));
}

} // namespace

CheckedOutput::CheckedOutput(const char* command) : command_(QString::fromUtf8(command)) {}

bool CheckedOutput::openStandardOutput() {
    if (!file_.open(stdout, QIODevice::WriteOnly)) {
        return fail();
    }
    return true;
}

bool CheckedOutput::write(const QByteArray& bytes, bool flush) {
    if (failed_) {
        return false;
    }
    // A short write counts as a failure just like an error. Flushing happens only when the caller
    // asks for it.
    if (file_.write(bytes) != bytes.size() || (flush && !file_.flush())) {
        return fail();
    }
    return true;
}

bool CheckedOutput::finish() {
    if (failed_) {
        return false;
    }
    // Bytes still held in the QFile's buffer reach the system only here. A failure at this point
    // is reported like any failed write.
    return file_.flush() ? true : fail();
}

bool CheckedOutput::fail() {
    // Only the first failure prints a message; later calls return false without repeating it.
    if (!failed_) {
        failed_ = true;
        tell(command_, QStringLiteral("cannot write to standard output"), file_.errorString());
    }
    return false;
}

CheckedInput::CheckedInput(const char* command) : command_(QString::fromUtf8(command)) {}

CheckedInput::~CheckedInput() {
    // Standard input is never closed here, because ownsFile_ stays false for it.
    if (ownsFile_) {
        std::fclose(file_);
    }
}

bool CheckedInput::openFile(const QString& path) {
    name_ = path;
    // errno is read right after a failed fopen, before any other call can change it.
    file_ = std::fopen(toFilesystemPath(path).c_str(), "rb");
    if (file_ == nullptr) {
        failed_ = true;
        tell(command_, QStringLiteral("cannot read ") + path,
             QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    ownsFile_ = true;
    return true;
}

bool CheckedInput::openStandardInput() {
    name_ = QStringLiteral("standard input");
    file_ = stdin;
    return true;
}

std::optional<QByteArray> CheckedInput::readLine() {
    if (failed_ || file_ == nullptr) {
        return std::nullopt;
    }
    QByteArray line;
    int c;
    while ((c = std::getc(file_)) != EOF) {
        line.append(static_cast<char>(c)); // any byte, NUL too
        if (c == '\n') {
            return line;
        }
        // The check comes after the newline test. A line of exactly kMaxLineBytes bytes plus its
        // '\n' is still returned, but the next byte without an end fails.
        if (line.size() > kMaxLineBytes) {
            failed_ = true;
            tell(command_, QStringLiteral("cannot read ") + name_,
                 QStringLiteral("a line is longer than %1 bytes").arg(kMaxLineBytes));
            return std::nullopt;
        }
    }
    // getc returns EOF on an error as well as at the end, so ferror tells the two apart.
    if (std::ferror(file_)) {
        failed_ = true;
        tell(command_, QStringLiteral("cannot read ") + name_,
             QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    // Nothing was read before EOF, so the input is over. failed_ stays false, which marks this as
    // the normal end.
    if (line.isEmpty()) {
        return std::nullopt; // the end
    }
    return line; // a last line without its end
}

} // namespace quelm::cli
