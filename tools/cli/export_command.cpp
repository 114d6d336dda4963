// quelm-cli export: the text export of a data file, as Save writes it; or data files as CSV
// or JSON, for spreadsheets and scripts.

#include "cli/checked_output.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/option_values.h"
#include "cli/saved_file_input.h"

#include "core/common/program_message.h"
#include "core/formats/save_paths.h"
#include "core/formats/table_export_file.h"
#include "core/formats/text_export.h"
#include "core/storage/atomic_file.h"
#include "qt/common/filesystem_path_qt.h"

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace quelm::cli {

namespace {

namespace fs = std::filesystem;

// The text export, or one of the two table exports the window's File > Export writes too.
using ExportFormat = std::optional<TableExportFormat>;
// No table format stands for the text export, so comparing a format with kTextExport asks whether
// it is txt.
constexpr ExportFormat kTextExport = std::nullopt;

// These are the names --format takes, matched exactly, so "CSV" or "Txt" is an unknown format.
const std::pair<const char*, ExportFormat> kFormats[] = {
    {"txt", kTextExport},
    {"csv", TableExportFormat::Csv},
    {"json", TableExportFormat::Json},
};

// Returns the format of the entry whose name equals `name`. "xml" is refused with "Unknown format
// 'xml' (use txt, csv or json).", which later becomes a usage error.
Result<ExportFormat> exportFormat(const QString& name) {
    for (const auto& [known, format] : kFormats) {
        if (name == QLatin1StringView(known)) {
            return format;
        }
    }
    return Status::failure("Unknown format '" + name.toStdString() + "' (use txt, csv or json).");
}

// The data file among `files` that `out` is: exporting over it would lose the recording.
std::optional<QString> inputAt(const fs::path& out, const QStringList& files) {
    // fs::equivalent compares files, not spellings, so "./a.RavDat" matches "a.RavDat". With the
    // error_code form, a path that cannot be compared, such as an OUT not yet created, gives false
    // instead of throwing.
    for (const QString& file : files) {
        std::error_code error;
        if (fs::equivalent(out, toFilesystemPath(file), error)) {
            return file;
        }
    }
    return std::nullopt;
}

// `bytes` replace the file `out`, or go to standard output when there is none.
int writeExport(std::string_view bytes, const std::optional<fs::path>& out) {
    if (!out) {
        CheckedOutput output("export");
        // The && chain stops at the first step that fails, and any failure gives status 1.
        const bool written = output.openStandardOutput() &&
                             output.write(QByteArray(bytes.data(), std::ssize(bytes))) &&
                             output.finish();
        return written ? kExitOk : kExitFailure;
    }
    // On failure its reason is printed and the status is 1.
    const Status written = replaceFileContents(*out, bytes);
    if (!written) {
        printMessage(kProgramName, "export", written.reason());
        return kExitFailure;
    }
    return kExitOk;
}

// FILE's text export, written to `out`.
int exportText(const QString& file, const fs::path& out) {
    const auto recording = readSavedFile(file);
    if (!recording) {
        return kExitFailure;
    }
    // The text export is bytes, and they are viewed as characters for writeExport without another
    // copy.
    const std::vector<std::uint8_t> bytes = encodeTextExport(*recording);
    return writeExport(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                       out);
}

// All `files` as one CSV or JSON export; nothing is written unless every file is read.
int exportTable(TableExportFormat format, const QStringList& files,
                const std::optional<fs::path>& out) {
    // Every file is read before anything is encoded, so one unreadable file means nothing is
    // written. With three files and the second bad, the status is 1 and no output appears. Each
    // recording is paired, in order, with its file name as typed.
    std::vector<Recording> recordings;
    std::vector<std::string> names;
    for (const QString& file : files) {
        auto recording = readSavedFile(file);
        if (!recording) {
            // With several files the extra message says which one stopped the export; a single
            // file needs no such line.
            if (files.size() > 1) {
                printMessage(kProgramName, "export",
                             qPrintable(file + " cannot be read; nothing was written."));
            }
            return kExitFailure;
        }
        recordings.push_back(std::move(*recording));
        names.push_back(file.toStdString());
    }
    // Encoding can still refuse, for instance files recorded in other units than the first; its
    // reason is printed and the status is 1.
    const Result<std::string> table = encodeTableExport(format, recordings, names);
    if (!table) {
        printMessage(kProgramName, "export", table.reason());
        return kExitFailure;
    }
    return writeExport(table.value(), out);
}

struct ExportRequest {
    ExportFormat format = kTextExport;
    QStringList files;
    std::optional<fs::path> out; // -o OUT
};

class ExportOptions {
public:
    // FILE is Repeated, so the line demands at least one. Whether several are allowed depends on
    // the format and is checked in read.
    explicit ExportOptions(CommandLine& line) {
        line.addArgument(
            "FILE", "The data file (.RavDat); several for csv and json, exported in this order.",
            CommandLine::Presence::Repeated);
        line.addOption(format_);
        line.addOption(out_);
    }

    Result<ExportRequest> read(const CommandLine& line) const {
        // --format has the default txt, so value gives a name even when the option is not typed.
        const Result<ExportFormat> format = exportFormat(line.value(format_));
        if (!format) {
            return format.failure();
        }
        ExportRequest request{.format = format.value(), .files = line.arguments(), .out = {}};
        // The text export takes one file, so "export a.RavDat b.RavDat" is a usage error naming
        // b.RavDat, the first file too many.
        if (request.format == kTextExport && request.files.size() > 1) {
            return Status::failure(
                ("Unexpected argument '" + request.files[1] +
                 "': the text export takes one FILE (csv and json take several).")
                    .toStdString());
        }
        // Only an explicit -o is compared with the inputs. The default text path comes from
        // exportPathFor in exportFiles and is not compared here.
        if (line.isSet(out_)) {
            request.out = toFilesystemPath(line.value(out_));
            if (const auto input = inputAt(*request.out, request.files)) {
                return Status::failure(
                    ("-o names the data file '" + *input + "' itself; choose another OUT.")
                        .toStdString());
            }
        }
        return request;
    }

private:
    QCommandLineOption format_{"format", "The export's form: txt, csv or json.", "FORMAT", "txt"};
    QCommandLineOption out_ = outputOption(
        "The file to write, replaced whole (default for txt: FILE without a trailing .RavDat, "
        "then .csv; for csv and json: standard output).",
        "OUT");
};

int exportFiles(const ExportRequest& request) {
    if (request.format == kTextExport) {
        // files[0] exists because FILE is Repeated. Without -o, the output path is derived from it
        // by exportPathFor.
        const QString& file = request.files[0];
        return exportText(file, request.out.value_or(exportPathFor(toFilesystemPath(file))));
    }
    // This is not the text export, so format holds a table format here.
    return exportTable(*request.format, request.files, request.out);
}

} // namespace

// All checks run here, before any file is read. The work copies the request and reads and writes
// files only when run.
ParsedCommand parseExport(const QStringList& arguments) {
    CommandLine line(
        "export",
        "Writes the export of data files. The default, --format txt, is the program's own "
        "export of one FILE, byte for byte as Save writes it beside the data file: UTF-16LE "
        "with a byte order mark, tab-separated, CR LF.\n"
        "--format csv is for any spreadsheet and pandas, opened as it is: UTF-8, "
        "comma-separated, CR LF, a header naming each column with its unit "
        "(time,AirT (degC),IRT (degC),AirV (m/s),CFM,CMM), then a line per sample with its local "
        "time in ISO 8601 (2026-12-13T08:10:38) and its values as plain numbers in the units "
        "the meter showed, rounded to the meter's resolution (tenths of a degree; hundredths "
        "of m/s, tenths of other velocities, whole ft/min from 1000; flows by their size) "
        "where the text export cuts them; IRT's over- and under-range are 510.0 and -55.0 "
        "degC (950.0 and -67.0 degF); an empty field where there is no reading. Several "
        "FILEs (such as the parts of a split recording, in order) give one header over the "
        "samples of each in turn; files recorded in other units than the first are "
        "refused.\n"
        "--format json writes a recording as one object: start, sampleRate (seconds), "
        "sampleCount, yGain, yOffset, the units of airT, irT, airV, cfm and cmm, and the "
        "samples, each with its time and those five values (null where there is no "
        "reading). Several FILEs give {\"recordings\": [...]}, one object each in the order "
        "given.\n"
        "Sample times are the stored start as local time plus the sample rate per sample. A "
        "bad file exits with status 1 as for info, and nothing is written.");
    const ExportOptions options(line);
    if (const auto end = line.parse(arguments)) {
        return ParsedCommand::ended(*end);
    }
    const Result<ExportRequest> request = options.read(line);
    if (!request) {
        return ParsedCommand::ended(line.usageError(request.status()));
    }
    return ParsedCommand::ready([request = request.value()] { return exportFiles(request); });
}

} // namespace quelm::cli
