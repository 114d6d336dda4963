// quelm-cli report: the Test Report of a data file, written to PDF.

#include "cli/commands.h"
#include "cli/saved_file_input.h"

#include "core/report/report_layout.h"
#include "qt/common/filesystem_path_qt.h"
#include "qt/report/report_pdf_qt.h"

#include <QCommandLineParser>
#include <QDateTime>

#include <cstdio>
#include <optional>

namespace quelm::cli {

namespace {

// The channel names --show takes, each a show flag of the "Graph" window.
std::optional<GraphChannels> parseShownChannels(const QString& list, QString& unknown) {
    GraphChannels shown{false, false, false, false};
    for (const QString& raw : list.split(',', Qt::SkipEmptyParts)) {
        const QString name = raw.trimmed().toLower();
        if (name == "airt") {
            shown.airT = true;
        } else if (name == "irt") {
            shown.irT = true;
        } else if (name == "airv") {
            shown.airV = true;
        } else if (name == "flow") {
            shown.flow = true;
        } else {
            unknown = raw;
            return std::nullopt;
        }
    }
    return shown;
}

std::optional<ReportPaper> parsePaper(const QString& name) {
    const QString lower = name.toLower();
    if (lower == "a4") {
        return ReportPaper::A4;
    }
    if (lower == "letter") {
        return ReportPaper::Letter;
    }
    return std::nullopt;
}

} // namespace

int runReport(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Writes the Test Report of a data file to a one-page PDF: the page the \"Graph\" window "
        "prints right after loading FILE, with the file's Y axis. A file that is not a data "
        "file, or is damaged, exits with status 1 as for info; so does a recording without "
        "samples, for which the \"Graph\" window prints nothing.");
    parser.addPositionalArgument("report", "The command.");
    parser.addPositionalArgument("FILE", "The data file (.RavDat).");
    const QCommandLineOption outOption(QStringList{"o", "output"}, "The PDF to write.", "OUT.pdf");
    const QCommandLineOption showOption(
        "show", "The channels drawn, comma-separated from airt, irt, airv, flow (default: all).",
        "CHANNELS");
    const QCommandLineOption paperOption(
        "paper", "a4 or letter (default: the paper of the locale, else a4).", "PAPER");
    parser.addOption(outOption);
    parser.addOption(showOption);
    parser.addOption(paperOption);
    if (!parseArguments(parser, arguments, "report")) {
        return kExitUsage;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2 || !parser.isSet(outOption)) {
        std::fprintf(stderr, "quelm-cli report: give one FILE and -o OUT.pdf\n");
        return kExitUsage;
    }
    GraphChannels shown;
    if (parser.isSet(showOption)) {
        QString unknown;
        const auto parsed = parseShownChannels(parser.value(showOption), unknown);
        if (!parsed) {
            std::fprintf(stderr,
                         "quelm-cli report: unknown channel '%s' (use airt, irt, airv, flow)\n",
                         qPrintable(unknown));
            return kExitUsage;
        }
        shown = *parsed;
    }
    ReportPaper paper = localeReportPaper();
    if (parser.isSet(paperOption)) {
        const auto parsed = parsePaper(parser.value(paperOption));
        if (!parsed) {
            std::fprintf(stderr, "quelm-cli report: unknown paper '%s' (use a4 or letter)\n",
                         qPrintable(parser.value(paperOption)));
            return kExitUsage;
        }
        paper = *parsed;
    }

    const auto recording = readSavedFile(positional[1]);
    if (!recording) {
        return kExitFailure;
    }
    if (recording->samples.empty()) {
        std::fprintf(stderr, "quelm-cli report: %s holds no samples; there is no report\n",
                     qPrintable(positional[1]));
        return kExitFailure;
    }
    const Status written = writeReportPdf(toFilesystemPath(parser.value(outOption)), *recording,
                                          {shown, QDateTime::currentSecsSinceEpoch()}, paper);
    if (!written) {
        std::fprintf(stderr, "quelm-cli report: %s\n", written.reason().c_str());
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace quelm::cli
