// quelm-cli: the program's meter and file machinery without windows.

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

void printUsage() {
    std::fputs("Usage: quelm-cli COMMAND [OPTIONS]\n"
               "Commands:\n",
               stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("quelm-cli");
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2 || args[1] == "--help" || args[1] == "-h") {
        printUsage();
        return args.size() < 2 ? 2 : 0;
    }
    std::fprintf(stderr, "quelm-cli: unknown command '%s'\n", qPrintable(args[1]));
    printUsage();
    return 2;
}
