// quelm-cli recover: the recordings of interrupted journals, saved as Save writes them.

#include "cli/checked_output.h"
#include "cli/commands.h"
#include "cli/saved_file_input.h"

#include "core/common/file_error_text.h"
#include "core/files/journal_recovery.h"
#include "core/files/save_paths.h"
#include "core/files/settings_file.h"
#include "qt/common/filesystem_path_qt.h"
#include "qt/files/documents_folder_qt.h"

#include <QCommandLineParser>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace quelm::cli {

namespace {

namespace fs = std::filesystem;

void say(const std::string& message) {
    std::fprintf(stderr, "quelm-cli recover: %s\n", message.c_str());
}

// FILE's folder, made absolute so that a FILE named without a folder has one too.
fs::path folderOf(const fs::path& file) {
    std::error_code noWorkingFolder;
    const fs::path absolute = fs::absolute(file, noWorkingFolder);
    return (noWorkingFolder ? file : absolute).parent_path();
}

// Tells what became of one journal; true when nothing is left to do for it.
bool report(const JournalRecovery& recovery, CheckedOutput& output) {
    const std::string journal = pathText(recovery.journal);
    switch (recovery.outcome) {
    case JournalRecovery::Outcome::InUse:
        say(journal + " is still being written by its program; skipped");
        return true;
    case JournalRecovery::Outcome::Unreadable:
    case JournalRecovery::Outcome::NotSaved:
        say(recovery.reason);
        return false;
    case JournalRecovery::Outcome::Recovered:
        break;
    }
    for (const std::string& sentence : recovery.dropped) {
        say(journal + ": " + sentence);
    }
    for (const std::string& sentence : recovery.passedOver) {
        say(sentence);
    }
    say("recovered " + std::to_string(recovery.samples) + " samples from " + journal);
    const QByteArray names = QByteArray::fromStdString(
        pathText(recovery.savedAs) + "\n" + pathText(exportPathFor(recovery.savedAs)) + "\n");
    if (!output.write(names, true)) {
        return false;
    }
    if (!recovery.reason.empty()) {
        say(recovery.reason);
        return false;
    }
    return true;
}

} // namespace

int runRecover(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Turns every interrupted recording journal in DIR (default: the settings folder, "
        "Documents/Quelm) into a data file and its text export, as Save writes them, and prints "
        "the names of both files, one a line. A journal is interrupted when the program that "
        "wrote it ended without saving (a crash, a kill, a power loss); a journal whose program "
        "still runs is skipped, and said so. Each recording is saved in DIR under the default "
        "name of its start (\"%y-%m-%d %H.%M.%S.RavDat\"), with \" (2)\" and so on when that "
        "name or its export exists: nothing is ever replaced. With -o FILE, DIR must hold one "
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
    parser.addPositionalArgument("recover", "The command.");
    parser.addPositionalArgument("DIR", "The folder holding the journals.", "[DIR]");
    const QCommandLineOption outOption(QStringList{"o", "output"},
                                       "The data file for the one journal in DIR.", "FILE");
    parser.addOption(outOption);
    if (!parseArguments(parser, arguments, "recover")) {
        return kExitUsage;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 2) {
        say("give at most one DIR");
        return kExitUsage;
    }
    if (parser.isSet(outOption) && parser.value(outOption).isEmpty()) {
        say("-o needs a FILE");
        return kExitUsage;
    }
    const bool folderGiven = positional.size() == 2;
    const fs::path folder =
        folderGiven ? toFilesystemPath(positional[1]) : SettingsFile(documentsFolder()).folder();
    std::error_code ec;
    if (folderGiven && !fs::is_directory(folder, ec)) {
        say(pathText(folder) + " is not a folder");
        return kExitFailure;
    }

    std::vector<fs::path> waiting;
    std::vector<fs::path> inUse;
    for (const fs::path& journal : journalFiles(folder)) {
        (journalInUse(journal) ? inUse : waiting).push_back(journal);
    }
    for (const fs::path& journal : inUse) {
        say(pathText(journal) + " is still being written by its program; skipped");
    }
    if (waiting.empty()) {
        say("no interrupted journal in " + pathText(folder));
        return kExitOk;
    }
    fs::path fileName;
    std::vector<fs::path> folders{folder};
    if (parser.isSet(outOption)) {
        if (waiting.size() > 1) {
            say(pathText(folder) + " holds " + std::to_string(waiting.size()) +
                " interrupted journals and -o FILE takes one; nothing was recovered");
            return kExitFailure;
        }
        const fs::path file = toFilesystemPath(parser.value(outOption));
        fileName = file.filename();
        folders = {folderOf(file)};
    }

    CheckedOutput output("recover");
    if (!output.openStandardOutput()) {
        return kExitFailure;
    }
    bool allDone = true;
    for (const fs::path& journal : waiting) {
        allDone = report(recoverJournal(journal, folders, fileName), output) && allDone;
    }
    return allDone && output.finish() ? kExitOk : kExitFailure;
}

} // namespace quelm::cli
