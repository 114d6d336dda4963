#pragma once
// The subcommands of quelm-cli. Each reads its own arguments (the command name first) into
// the work it was asked for, which then runs to the process exit status.

#include <QAnyStringView>
#include <QStringList>

#include <functional>
#include <utility>

namespace quelm::cli {

// The program as it is typed, and as its messages name it.
inline constexpr char kProgramName[] = "quelm-cli";

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// A command line read by its command: the work it asks for, not yet started, or the status
// the command ended with while reading it (after its help, or a usage error already told).
class ParsedCommand {
public:
    static ParsedCommand ended(int status) { return ParsedCommand(status, {}); }
    static ParsedCommand ready(std::function<int()> work) {
        return ParsedCommand(kExitOk, std::move(work));
    }

    bool readyToRun() const { return static_cast<bool>(work_); }
    // The status reading the line ended with; only meaningful when not ready to run.
    int endStatus() const { return endStatus_; }
    // Does the work and gives its exit status, or the status reading ended with.
    int run() const { return work_ ? work_() : endStatus_; }

private:
    ParsedCommand(int status, std::function<int()> work)
        : endStatus_(status), work_(std::move(work)) {}

    int endStatus_;
    std::function<int()> work_;
};

ParsedCommand parseDecode(const QStringList& arguments);
ParsedCommand parseMonitor(const QStringList& arguments);
ParsedCommand parseSimulate(const QStringList& arguments);
ParsedCommand parseInfo(const QStringList& arguments);
ParsedCommand parseExport(const QStringList& arguments);
ParsedCommand parseRecord(const QStringList& arguments);
ParsedCommand parseRecover(const QStringList& arguments);
ParsedCommand parseRender(const QStringList& arguments);
ParsedCommand parseReport(const QStringList& arguments);
ParsedCommand parseTraverse(const QStringList& arguments);

struct Command {
    // What a command's application is: one that draws needs fonts, so it runs a GUI
    // application, which needs no display unless one is asked for.
    enum class Application { Core, Drawing };

    const char* name;
    const char* summary;
    ParsedCommand (*parse)(const QStringList& arguments);
    Application application;
};

// In the order the usage lists them.
inline constexpr Command kCommands[] = {
    {"decode", "decode receive events given as hex lines into JSON lines", parseDecode,
     Command::Application::Core},
    {"monitor", "run the meter link and print each frame as a JSON line", parseMonitor,
     Command::Application::Core},
    {"simulate", "serve the virtual meter on a pseudo-terminal", parseSimulate,
     Command::Application::Core},
    {"record", "record the meter as Run does and save as Save does", parseRecord,
     Command::Application::Core},
    {"recover", "save the recordings of interrupted journals", parseRecover,
     Command::Application::Core},
    {"info", "print what a data file holds as JSON", parseInfo, Command::Application::Core},
    {"export", "write the export of data files: the program's own, CSV or JSON", parseExport,
     Command::Application::Core},
    {"render", "draw the Graph window's graph of a data file into a PNG", parseRender,
     Command::Application::Drawing},
    {"report", "write the Test Report of a data file to PDF", parseReport,
     Command::Application::Drawing},
    {"traverse", "plan a duct traverse's points, and compute the flow of a traverse file",
     parseTraverse, Command::Application::Core},
};

// The command `name` names; none for a name no command has.
inline const Command* findCommand(QAnyStringView name) {
    for (const Command& command : kCommands) {
        if (QAnyStringView::equal(name, QLatin1StringView(command.name))) {
            return &command;
        }
    }
    return nullptr;
}

} // namespace quelm::cli
