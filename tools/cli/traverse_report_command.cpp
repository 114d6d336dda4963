// quelm-cli traverse report: the Traverse Report of a traverse file, written to PDF.

#include "cli/command_line.h"
#include "cli/option_values.h"
#include "cli/traverse_commands.h"

#include "core/common/program_message.h"
#include "core/traverse/traverse_file.h"
#include "qt/common/filesystem_path_qt.h"
#include "qt/traverse/traverse_report_pdf_qt.h"

#include <filesystem>
#include <optional>

namespace quelm::cli {

namespace {

// Each message the command prints starts with this name, so errors read as coming from "traverse
// report".
constexpr const char* kCommand = "traverse report";

// Holds what a report run needs: the traverse file as typed, the PDF path and the paper size. A4
// is only the member default; parse overwrites it with the locale's paper.
struct TraverseReportRequest {
    QString file;
    std::filesystem::path out;
    ReportPaper paper = ReportPaper::A4;
};

// Loads the traverse file and writes its PDF. Either failure prints its reason and returns
// failure. On success nothing is printed, and the PDF is the only output.
int runReport(const TraverseReportRequest& request) {
    const Result<TraverseJob> job = loadTraverseFile(toFilesystemPath(request.file));
    if (!job) {
        printMessage(kProgramName, kCommand, job.reason());
        return kExitFailure;
    }
    const Status written = writeTraverseReportPdf(request.out, job.value(), request.paper);
    if (!written) {
        printMessage(kProgramName, kCommand, written.reason());
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace

ParsedCommand parseTraverseReport(const QStringList& arguments) {
    CommandLine line(kCommand,
                     "Writes the Traverse Report of a traverse file to a one-page PDF, as the "
                     "Duct Traverse window prints it: the notes, the cross-section with its "
                     "points, the results with their uncertainty budget, and the table of "
                     "points. A traverse in progress gives the report of the points taken so "
                     "far. A file that cannot be read or is no traverse file exits with status 1.");
    line.addArgument("FILE", "The traverse file (.traverse.json).");
    const QCommandLineOption out = outputOption("The PDF to write.", "OUT.pdf");
    const QCommandLineOption paper = paperOption();
    line.addOption(out);
    line.addOption(paper);
    if (const auto end = line.parse(arguments)) {
        return ParsedCommand::ended(*end);
    }
    // --out has no default, so leaving it out is a usage error, reported before any file is read.
    if (const Status given = line.require({out}); !given) {
        return ParsedCommand::ended(line.usageError(given));
    }
    // The paper comes from the locale unless --paper names one. An unknown name is a usage error,
    // and the lambda is not built.
    TraverseReportRequest request{.file = line.argument(0),
                                  .out = toFilesystemPath(line.value(out)),
                                  .paper = localeReportPaper()};
    if (line.isSet(paper)) {
        const Result<ReportPaper> chosen = reportPaperNamed(line.value(paper));
        if (!chosen) {
            return ParsedCommand::ended(line.usageError(chosen.status()));
        }
        request.paper = chosen.value();
    }
    // The request is copied into the lambda, so it outlives the command line.
    return ParsedCommand::ready([request] { return runReport(request); });
}

} // namespace quelm::cli
