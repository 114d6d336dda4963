// quelm-cli report: the Test Report of a data file, written to PDF.

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/option_values.h"
#include "cli/saved_file_input.h"

#include "core/common/program_message.h"
#include "core/report/report_layout.h"
#include "qt/common/filesystem_path_qt.h"
#include "qt/report/report_pdf_qt.h"

#include <QDateTime>

#include <optional>

namespace quelm::cli {

namespace {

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

struct ReportRequest {
    QString file;
    std::filesystem::path out;
    GraphChannels shown;
    ReportPaper paper = ReportPaper::A4;
};

class ReportOptions {
public:
    explicit ReportOptions(CommandLine& line) {
        line.addArgument("FILE", "The data file (.RavDat).");
        line.addOption(out_);
        line.addOption(show_);
        line.addOption(paper_);
    }

    Result<ReportRequest> read(const CommandLine& line) const {
        if (const Status given = line.require({out_}); !given) {
            return given;
        }
        ReportRequest request{.file = line.argument(0),
                              .out = toFilesystemPath(line.value(out_)),
                              .shown = {},
                              .paper = localeReportPaper()};
        if (line.isSet(show_)) {
            const Result<GraphChannels> shown = shownChannels(line.value(show_));
            if (!shown) {
                return shown.status();
            }
            request.shown = shown.value();
        }
        if (line.isSet(paper_)) {
            const auto paper = parsePaper(line.value(paper_));
            if (!paper) {
                return Status::failure(QString("Unknown paper '%1' (use a4 or letter).")
                                           .arg(line.value(paper_))
                                           .toStdString());
            }
            request.paper = *paper;
        }
        return request;
    }

private:
    QCommandLineOption out_ = outputOption("The PDF to write.", "OUT.pdf");
    QCommandLineOption show_ = shownChannelsOption();
    QCommandLineOption paper_{"paper", "a4 or letter (default: the paper of the locale, else a4).",
                              "PAPER"};
};

int report(const ReportRequest& request) {
    const auto recording = readSavedFile(request.file);
    if (!recording) {
        return kExitFailure;
    }
    if (recording->samples.empty()) {
        printMessage(kProgramName, "report",
                     qPrintable(request.file + " holds no samples; there is no report"));
        return kExitFailure;
    }
    const Status written =
        writeReportPdf(request.out, *recording, {request.shown, QDateTime::currentSecsSinceEpoch()},
                       request.paper);
    if (!written) {
        printMessage(kProgramName, "report", written.reason());
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace

ParsedCommand parseReport(const QStringList& arguments) {
    CommandLine line("report",
                     "Writes the Test Report of a data file to a one-page PDF: the page the "
                     "\"Graph\" window prints right after loading FILE, with the file's Y axis. A "
                     "file that is not a data file, or is damaged, exits with status 1 as for "
                     "info; so does a recording without samples, for which the \"Graph\" window "
                     "prints nothing.");
    const ReportOptions options(line);
    if (const auto end = line.parse(arguments)) {
        return ParsedCommand::ended(*end);
    }
    const Result<ReportRequest> request = options.read(line);
    if (!request) {
        return ParsedCommand::ended(line.usageError(request.status()));
    }
    return ParsedCommand::ready([request = request.value()] { return report(request); });
}

} // namespace quelm::cli
