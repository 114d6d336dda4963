// quelm-cli: the program's meter and file machinery without windows.

#include "commands.h"

#include <QCoreApplication>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

struct Command {
    const char* name;
    const char* summary;
    int (*run)(const QStringList& arguments);
};

const Command kCommands[] = {
    {"decode", "decode receive events given as hex lines into JSON lines", quelm::cli::runDecode},
    {"monitor", "run the meter link and print each frame as a JSON line", quelm::cli::runMonitor},
    {"simulate", "serve the virtual meter on a pseudo-terminal", quelm::cli::runSimulate},
};

void printUsage(std::FILE* to) {
    std::fputs("Usage: quelm-cli COMMAND [OPTIONS]   (quelm-cli COMMAND --help for details)\n"
               "Commands:\n",
               to);
    for (const auto& c : kCommands) {
        std::fprintf(to, "  %-10s %s\n", c.name, c.summary);
    }
}

} // namespace

int main(int argc, char* argv[]) {
#ifndef _WIN32
    // A reader that went away is a write error the commands report, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("quelm-cli");
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        printUsage(stderr);
        return quelm::cli::kExitUsage;
    }
    if (args[1] == "--help" || args[1] == "-h" || args[1] == "help") {
        printUsage(stdout);
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "quelm-cli: cannot write to standard output: %s\n",
                         std::strerror(errno));
            return quelm::cli::kExitFailure;
        }
        return quelm::cli::kExitOk;
    }
    for (const auto& c : kCommands) {
        if (args[1] == c.name) {
            // The command sees itself as its first argument, after the program name.
            return c.run(args);
        }
    }
    std::fprintf(stderr, "quelm-cli: unknown command '%s'\n", qPrintable(args[1]));
    printUsage(stderr);
    return quelm::cli::kExitUsage;
}
