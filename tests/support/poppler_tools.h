#pragma once
// Runs the poppler command-line tools on a PDF a test wrote: its text, its
// page facts, and the page as an image. scripts/ensure-deps.sh installs them.

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace quelm::test {

constexpr int kToolTimeoutMs = 30000;

// The tool's standard output; a test failure when it cannot run or fails.
inline QString runPopplerTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(kToolTimeoutMs) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " did not run (poppler-utils missing?): "
                      << tool.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

inline QString pdfText(const QString& pdf) {
    return runPopplerTool("pdftotext", {"-layout", pdf, "-"});
}

inline QString pdfInfo(const QString& pdf) {
    return runPopplerTool("pdfinfo", {pdf});
}

// Words with their boxes in points from the page's top-left corner.
inline QString pdfWordBoxes(const QString& pdf) {
    return runPopplerTool("pdftotext", {"-bbox", pdf, "-"});
}

// The first page in grey at the given resolution.
inline QImage pdfPage(const QString& pdf, const QString& outputStem, int dotsPerInch) {
    runPopplerTool("pdftoppm",
                   {"-r", QString::number(dotsPerInch), "-gray", "-singlefile", pdf, outputStem});
    return QImage(outputStem + ".pgm");
}

} // namespace quelm::test
