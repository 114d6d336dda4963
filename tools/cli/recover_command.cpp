// quelm-cli recover: the recordings of interrupted journals, saved as Save writes them.

#include "cli/checked_output.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/option_values.h"

#include "core/common/file_error_text.h"
#include "core/common/program_message.h"
#include "core/formats/save_paths.h"
#include "core/saving/journal_recovery.h"
#include "core/settings/settings_file.h"
#include "core/storage/atomic_file.h"
#include "qt/common/filesystem_path_qt.h"
#include "qt/files/documents_folder_qt.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace quelm::cli {

namespace {

namespace fs = std::filesystem;

void say(const std::string& message) {
    printMessage(kProgramName, "recover", message);
}

// FILE's folder, made absolute so that a FILE named without a folder has one too.
fs::path folderOf(const fs::path& file) {
    // When the working folder cannot be found, fs::absolute sets the error code and the name is
    // used as given, so a bare "run.RavDat" then has an empty parent. With a working folder of
    // /home/a, "run.RavDat" gives /home/a.
    std::error_code noWorkingFolder;
    const fs::path absolute = fs::absolute(file, noWorkingFolder);
    return (noWorkingFolder ? file : absolute).parent_path();
}

// A journal locked by another program: its recording still runs, or another recovery has
// it; either way it is not this one's to take.
constexpr const char* kHeldElsewhere =
    " is held by another program (its recording still runs, or another recover has it); "
    "skipped";

// Singular only for exactly one: 1 gives "1 sample", while 0 and 3 give "0 samples" and "3
// samples".
std::string samplesText(int samples) {
    return std::to_string(samples) + (samples == 1 ? " sample" : " samples");
}

// The data file and its export on standard output, then what went wrong after the save.
bool writeNames(const JournalRecovery& recovery, CheckedOutput& output) {
    // Both names are sent in one write, data file first and then the name exportPathFor derives
    // from it, each on its own line.
    const QByteArray names = QByteArray::fromStdString(
        pathText(recovery.savedAs) + "\n" + pathText(exportPathFor(recovery.savedAs)) + "\n");
    if (!output.write(names, true)) {
        return false;
    }
    // The names are printed before the reason, so a caller reading standard output learns of both
    // saved files even when this journal then counts as not done.
    if (!recovery.reason.empty()) {
        say(recovery.reason);
        return false;
    }
    return true;
}

// Tells what became of one journal; true when nothing is left to do for it.
bool report(const JournalRecovery& recovery, CheckedOutput& output) {
    // The result feeds recoverEach's overall status: true keeps the exit status at 0 for this
    // journal, false makes it 1.
    const std::string journal = pathText(recovery.journal);
    switch (recovery.outcome) {
    // A journal that was free when listed but taken before recoverJournal reached it is skipped
    // like those interruptedJournals already passed over, and does not fail the run.
    case JournalRecovery::Outcome::InUse:
        say(journal + kHeldElsewhere);
        return true;
    // An empty journal is silent and done, unless it carries a reason, which is told and makes it
    // count as failed.
    case JournalRecovery::Outcome::Empty:
        if (!recovery.reason.empty()) {
            say(recovery.reason);
        }
        return recovery.reason.empty();
    case JournalRecovery::Outcome::AlreadySaved:
        say(journal + " held the recording " + pathText(recovery.savedAs) +
            " already holds whole; the journal was removed");
        return writeNames(recovery, output);
    // No names are printed for these two outcomes, since no files were written; only the reason is
    // told.
    case JournalRecovery::Outcome::Unreadable:
    case JournalRecovery::Outcome::NotSaved:
        say(recovery.reason);
        return false;
    case JournalRecovery::Outcome::Recovered:
        break;
    }
    // Sentences from dropped are prefixed with the journal's name; those from passedOver are told
    // as they are.
    for (const std::string& sentence : recovery.dropped) {
        say(journal + ": " + sentence);
    }
    for (const std::string& sentence : recovery.passedOver) {
        say(sentence);
    }
    // For example, "recovered 120 samples from /home/a/j" before the two names are printed.
    say("recovered " + samplesText(recovery.samples) + " from " + journal);
    return writeNames(recovery, output);
}

struct RecoverRequest {
    fs::path folder;
    // Only a folder given on the command line is checked to be a folder; the settings folder taken
    // by default is not.
    bool folderGiven = false;
    std::optional<fs::path> file; // -o FILE
};

class RecoverOptions {
public:
    explicit RecoverOptions(CommandLine& line) {
        line.addArgument("DIR", "The folder holding the journals.",
                         CommandLine::Presence::Optional);
        line.addOption(out_);
    }

    Result<RecoverRequest> read(const CommandLine& line) const {
        RecoverRequest request;
        request.folderGiven = line.argumentCount() > 0;
        // Without DIR, the folder is the one SettingsFile reports for the documents folder.
        request.folder = request.folderGiven ? toFilesystemPath(line.argument(0))
                                             : SettingsFile(documentsFolder()).folder();
        if (line.isSet(out_)) {
            request.file = toFilesystemPath(line.value(out_));
        }
        return request;
    }

private:
    QCommandLineOption out_ = outputOption("The data file for the one journal in DIR.", "FILE");
};

// The interrupted journals of `folder`; those whose program still runs are skipped, and
// said so.
std::vector<fs::path> interruptedJournals(const fs::path& folder) {
    // A journal in use is told about here and never handed to recoverJournal, so the count checked
    // against -o covers only free journals.
    std::vector<fs::path> waiting;
    for (const fs::path& journal : journalFiles(folder)) {
        if (journalInUse(journal)) {
            say(pathText(journal) + kHeldElsewhere);
        } else {
            waiting.push_back(journal);
        }
    }
    return waiting;
}

// Saves each journal in the folders given, under `fileName` or its default name.
int recoverEach(const std::vector<fs::path>& journals, const std::vector<fs::path>& folders,
                const fs::path& fileName) {
    // Standard output is opened before any journal is touched, so when it cannot be opened nothing
    // is recovered or removed.
    CheckedOutput output("recover");
    if (!output.openStandardOutput()) {
        return kExitFailure;
    }
    bool allDone = true;
    for (const fs::path& journal : journals) {
        // report is called before allDone is read, so every journal is handled even after one
        // fails; with the operands swapped, && would stop at the first failure and leave the
        // remaining journals untouched.
        allDone = report(recoverJournal(journal, folders, fileName), output) && allDone;
    }
    // Because && stops at the first false, output.finish() is reached only when every journal was
    // done.
    return allDone && output.finish() ? kExitOk : kExitFailure;
}

int recover(const RecoverRequest& request) {
    std::error_code ec;
    // The error code keeps is_directory from throwing; a path that cannot be examined counts as
    // not a folder.
    if (request.folderGiven && !fs::is_directory(request.folder, ec)) {
        say(pathText(request.folder) + " is not a folder");
        return kExitFailure;
    }
    // What a save killed midway left there goes first.
    removeStaleTemporaryFiles(request.folder / "any", kAbandonedTemporaryAge);
    const std::vector<fs::path> waiting = interruptedJournals(request.folder);
    // Finding no journal is not an error: the command says so and exits 0.
    if (waiting.empty()) {
        say("no interrupted journal in " + pathText(request.folder));
        return kExitOk;
    }
    if (!request.file) {
        // An empty file name with the folder itself as the only place lets recoverJournal choose
        // each recording's default name.
        return recoverEach(waiting, {request.folder}, {});
    }
    // -o names a single file, so with two or more journals nothing is saved rather than one being
    // picked; three journals give "... holds 3 interrupted journals ..." and exit 1.
    if (waiting.size() > 1) {
        say(pathText(request.folder) + " holds " + std::to_string(waiting.size()) +
            " interrupted journals and -o FILE takes one; nothing was recovered");
        return kExitFailure;
    }
    // The file's folder becomes the only place and its last part the name: -o data/run.RavDat run
    // from /home/a saves in /home/a/data as run.RavDat.
    return recoverEach(waiting, {folderOf(*request.file)}, request.file->filename());
}

} // namespace

ParsedCommand parseRecover(const QStringList& arguments) {
    CommandLine line(
        "recover",
        "Turns every interrupted recording journal in DIR (default: the settings folder, "
        "Documents/Quelm) into a data file and its text export, as Save writes them, and prints "
        "the names of both files, one a line. A journal is interrupted when the program that "
        "wrote it ended without saving (a crash, a kill, a power loss); a journal whose program "
        "still runs, or that another recover has, is skipped, and said so. Each recording is "
        "saved in DIR under the default name of its start (\"%y-%m-%d %H.%M.%S.RavDat\"), with "
        "\" (2)\" and so on when that name or its export exists: nothing is ever replaced. A "
        "journal of \"quelm-cli record\" is saved as the file it was meant for, in that file's "
        "folder when it takes it (else in DIR): a numbered file of --split under its number, or "
        "after the series' files when that is taken. A journal whose file was saved whole before "
        "its program ended is only removed, and one that holds no sample (its program ended "
        "before the first) goes without a word. With -o FILE, DIR must hold one "
        "interrupted journal, saved as FILE (\".RavDat\" appended when it has no extension), or "
        "with \" (2)\" and so on when FILE or its export exists. A damaged journal gives the "
        "samples that are whole, and standard error says what was dropped. A journal is removed "
        "once both files are written; one that cannot be read or saved is kept. The window "
        "keeps its journal in the settings folder or, when that cannot be written, in the "
        "first of ~/.local/state/quelm, ~/.local/share/quelm, the home folder and the "
        "temporary folder that takes it: give that folder as DIR.\n\n"
        "Exit status: 0 when every interrupted journal was recovered (or there was none); 1 "
        "when a journal could not be read or saved, with the reason, when DIR is not a folder, "
        "or when -o FILE was given with several journals; 2 for usage errors.");
    const RecoverOptions options(line);
    // An end from parse, such as for --help or a malformed option, finishes the command before
    // anything is read or recovered.
    if (const auto end = line.parse(arguments)) {
        return ParsedCommand::ended(*end);
    }
    const Result<RecoverRequest> request = options.read(line);
    if (!request) {
        return ParsedCommand::ended(line.usageError(request.status()));
    }
    // The request is copied into the closure, so the recovery runs later, when the caller invokes
    // it, and no filesystem work happens during parsing.
    return ParsedCommand::ready([request = request.value()] { return recover(request); });
}

} // namespace quelm::cli
