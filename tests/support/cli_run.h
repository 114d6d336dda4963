#pragma once
// Runs a built program as a user runs it, with nothing on its standard input, and keeps
// what it printed on each stream and its exit status.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>

namespace quelm::test {

struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// A program that has not ended within `limit` is killed; its status then tells no success.
inline CliRun runProgram(const QString& program, const QStringList& arguments,
                         std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, arguments);
    if (!p.waitForFinished(static_cast<int>(limit.count()))) {
        p.kill();
        p.waitForFinished();
    }
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace quelm::test
