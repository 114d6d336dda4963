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

namespace quelm::cli {

namespace {

// paper starts as A4 here, but read replaces it with the locale's paper before --paper is
// consulted.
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
        // --output is required and checked first, so a missing OUT.pdf is reported before FILE or
        // any other option.
        if (const Status given = line.require({out_}); !given) {
            return given.failure();
        }
        // Without --show, shown stays empty; without --paper, the locale decides the paper.
        ReportRequest request{.file = line.argument(0),
                              .out = toFilesystemPath(line.value(out_)),
                              .shown = {},
                              .paper = localeReportPaper()};
        if (line.isSet(show_)) {
            const Result<GraphChannels> shown = shownChannels(line.value(show_));
            if (!shown) {
                return shown.failure();
            }
            request.shown = shown.value();
        }
        if (line.isSet(paper_)) {
            // Only a name reportPaperNamed knows is accepted; any other is a usage error.
            const Result<ReportPaper> paper = reportPaperNamed(line.value(paper_));
            if (!paper) {
                return paper.failure();
            }
            request.paper = paper.value();
        }
        return request;
    }

private:
    QCommandLineOption out_ = outputOption("The PDF to write.", "OUT.pdf");
    QCommandLineOption show_ = shownChannelsOption();
    QCommandLineOption paper_ = paperOption();
};

int report(const ReportRequest& request) {
    // A failed read has already printed its reason naming the file.
    const auto recording = readSavedFile(request.file);
    if (!recording) {
        return kExitFailure;
    }
    // A readable file with no samples still fails, with exit 1 and its own message, so no PDF is
    // written for it.
    if (recording->samples.empty()) {
        printMessage(kProgramName, "report",
                     qPrintable(request.file + " holds no samples; there is no report"));
        return kExitFailure;
    }
    // The time given with the channels is taken now, when the PDF is written, not from the file.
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
    // Help or a parse error ends the command here, before the file is read.
    if (const auto end = line.parse(arguments)) {
        return ParsedCommand::ended(*end);
    }
    const Result<ReportRequest> request = options.read(line);
    if (!request) {
        return ParsedCommand::ended(line.usageError(request.status()));
    }
    // The request is copied into the closure, which writes the report only when run.
    return ParsedCommand::ready([request = request.value()] { return report(request); });
}

} // namespace quelm::cli
