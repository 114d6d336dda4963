#pragma once
// File > Export, in the main window and the "Graph" window: a recording written as the
// CSV or JSON export that `quelm-cli export --format csv|json` writes for it, byte for
// byte, under a name the user picks. The file is replaced whole (atomic_file.h), and
// never over a data file: a data file's name, the recording's own data file and any file
// that starts as a data file are refused, and the user is told why.

#include "core/common/recording.h"
#include "core/common/status.h"
#include "core/formats/table_export_file.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quelm {

// A name and a format as the Export dialog gives them: the name typed, the filter chosen.
struct ExportChoice {
    std::filesystem::path path;
    TableExportFormat format = TableExportFormat::Csv;
};

// What Export asks of the user: dialogs on screen.
class ExportPrompts {
public:
    virtual ~ExportPrompts() = default;
    // The Export dialog, starting in `folder` with `name`; nothing when cancelled.
    virtual std::optional<ExportChoice> chooseTarget(const std::filesystem::path& folder,
                                                     const std::filesystem::path& name) = 0;
    // Whether the existing file at `path` may be replaced.
    virtual bool confirmReplace(const std::filesystem::path& path) = 0;
    virtual void showFailure(const std::string& message) = 0;
};

// First line of the message shown when an export was refused or failed; the reason follows.
inline constexpr const char* kExportFailedMessage = "The export was not written.";

// The file and format an answer of the dialog writes: a name ending in .csv or .json (in any
// case of letters) is that format whatever the filter; any other name is the filter's format
// with its extension added.
ExportChoice exportTargetFor(const ExportChoice& chosen);

// Why the name the user typed must not take an export (a data file's name, .RavDat or .CH4),
// or why the file it would replace must not be (the recording's own data file, a file that
// starts as a data file does); success otherwise.
Status refuseDataFileName(const std::filesystem::path& chosen);
Status refuseDataFileTarget(const std::filesystem::path& target,
                            const std::optional<std::filesystem::path>& recordingFile);

// The recording to export and where the dialog starts.
struct ExportSource {
    // The recording as it stands, taken once a name is chosen.
    std::function<Recording()> recording;
    // The data file it was read from or saved to; none for a recording never saved.
    std::optional<std::filesystem::path> dataFile;
    std::filesystem::path folder;
    std::filesystem::path name; // without an extension: the dialog's filter adds one
};

// What an export wrote.
struct ExportWritten {
    std::filesystem::path file;
    TableExportFormat format = TableExportFormat::Csv;
    int sampleCount = 0;
};

// The export written, or nothing when the user cancelled. A failure carries the message the
// user was shown.
using ExportResult = Result<std::optional<ExportWritten>>;

// The whole command: the dialog, the refusals, the replace question, the write.
ExportResult runTableExport(ExportPrompts& prompts, const ExportSource& source);

// "Exported 120 samples as CSV to run.csv", for the status bar.
std::string exportWrittenText(const ExportWritten& written);

// The name the Export dialog offers for a recording whose data file is `dataFile`: its name
// less the extension, then " export", so the text export Save wrote beside it (the same name
// with .csv) is not offered.
std::filesystem::path exportNameFor(const std::filesystem::path& dataFile);

} // namespace quelm
