#include "app/app_command_line.h"
#include "app/app_profile_qt.h"
#include "app/tav_app.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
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
    if (commandLine.helpRequested()) {
        std::fputs(qPrintable(commandLine.helpText()), stdout);
        return 0;
    }
    if (commandLine.versionRequested()) {
        std::printf("Quelm %s\n", QUELM_VERSION);
        return 0;
    }

    quelm::CTavApp tavApp(commandLine.options());
    if (!tavApp.initInstance()) {
        return 1;
    }
    return QApplication::exec();
}
