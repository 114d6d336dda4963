#include "app/app_command_line.h"
#include "app/app_profile_qt.h"
#include "app/tav_app.h"

#include <QApplication>

#include <cstdio>

namespace {

QStringList rawArguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

} // namespace

int main(int argc, char* argv[]) {
    // Help and version need no display, so they are answered before the
    // application connects to one. Other parse errors wait for QApplication,
    // which takes its own options (e.g. -platform) out of the list first.
    quelm::AppCommandLine early;
    if (early.parse(rawArguments(argc, argv))) {
        if (early.helpRequested()) {
            std::fputs(qPrintable(early.helpText()), stdout);
            return 0;
        }
        if (early.versionRequested()) {
            std::printf("Quelm %s\n", QUELM_VERSION);
            return 0;
        }
    }

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QString::fromLatin1(quelm::kProfileOrganization));
    QCoreApplication::setApplicationName(QString::fromLatin1(quelm::kProfileApplication));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUELM_VERSION));

    quelm::AppCommandLine commandLine;
    if (!commandLine.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "quelm: %s\n%s", qPrintable(commandLine.errorText()),
                     qPrintable(commandLine.helpText()));
        return 2;
    }

    quelm::CTavApp tavApp(commandLine.options());
    if (!tavApp.initInstance()) {
        return 1;
    }
    return QApplication::exec();
}
