// quelm-cli: the program's meter and file machinery without windows.

#include "cli/commands.h"

#include "core/common/program_message.h"
#include "qt/common/filesystem_path_qt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

void printUsage(std::FILE* to) {
    std::fputs("Usage: quelm-cli COMMAND [OPTIONS]   (quelm-cli COMMAND --help for details)\n"
               "Commands:\n",
               to);
    for (const auto& c : quelm::cli::kCommands) {
        std::fprintf(to, "  %-10s %s\n", c.name, c.summary);
    }
}

struct Application {
    // Outlives the application, which may use it to the end.
    std::unique_ptr<QTemporaryDir> runtimeFolder;
    std::unique_ptr<QCoreApplication> app;
};

// A GUI application looks in the user's runtime folder (XDG_RUNTIME_DIR) as it starts, for
// the mark of a sandbox. A run outside a login session (root in a container, a cron job)
// has none: Qt would warn on standard error at every run and make /tmp/runtime-<user>
// itself. Such a run gets a private runtime folder instead, removed when it ends.
std::unique_ptr<QTemporaryDir> provideRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        return nullptr;
    }
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/quelm-cli-runtime-XXXXXX");
    if (!folder->isValid()) {
        return nullptr; // Qt's own fallback then, with its warning
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder->path()));
    return folder;
}

Application makeApplication(int& argc, char* argv[]) {
    const quelm::cli::Command* command = argc > 1 ? quelm::cli::findCommand(argv[1]) : nullptr;
    if (command != nullptr && command->application == quelm::cli::Command::Application::Drawing) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        Application drawing{.runtimeFolder = provideRuntimeFolder(), .app = nullptr};
        drawing.app = std::make_unique<QGuiApplication>(argc, argv);
        return drawing;
    }
    return Application{.runtimeFolder = nullptr,
                       .app = std::make_unique<QCoreApplication>(argc, argv)};
}

} // namespace

int main(int argc, char* argv[]) {
#ifndef _WIN32
    // A reader that went away is a write error the commands report, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    const Application application = makeApplication(argc, argv);
    QCoreApplication::setApplicationName("quelm-cli");
    // File names are any bytes: they cross into the commands without losing one.
    const QStringList args = quelm::programArguments(argc, argv);
    if (args.size() < 2) {
        printUsage(stderr);
        return quelm::cli::kExitUsage;
    }
    if (args[1] == "--help" || args[1] == "-h" || args[1] == "help") {
        printUsage(stdout);
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            quelm::printMessage(quelm::cli::kProgramName,
                                std::string("cannot write to standard output: ") +
                                    std::strerror(errno));
            return quelm::cli::kExitFailure;
        }
        return quelm::cli::kExitOk;
    }
    if (const quelm::cli::Command* command = quelm::cli::findCommand(args[1])) {
        // The command sees itself as its first argument, after the program name.
        return command->parse(args).run();
    }
    quelm::printMessage(quelm::cli::kProgramName, qPrintable("unknown command '" + args[1] + "'"));
    printUsage(stderr);
    return quelm::cli::kExitUsage;
}
