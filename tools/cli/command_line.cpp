#include "cli/command_line.h"

#include "cli/checked_output.h"
#include "cli/commands.h"

#include "core/common/program_message.h"

#include <QCoreApplication>

#include <cstdio>

namespace quelm::cli {

CommandLine::CommandLine(const char* command, const QString& description)
    : command_(command), help_({"h", "help"}, "Displays help on commandline options.") {
    parser_.setApplicationDescription(description);
}

void CommandLine::addArgument(const QString& name, const QString& description, Presence presence) {
    const bool required = presence != Presence::Optional;
    lastRepeats_ = presence == Presence::Repeated;
    const QString syntax = presence == Presence::Required   ? name
                           : presence == Presence::Repeated ? name + "..."
                                                            : "[" + name + "]";
    parser_.addPositionalArgument(name, description, syntax);
    argumentNames_ << name;
    argumentSyntax_ << syntax;
    if (required) {
        ++required_;
    }
}

void CommandLine::addOption(const QCommandLineOption& option) {
    parser_.addOption(option);
    if (!option.valueName().isEmpty()) {
        valueOptions_.push_back(option);
    }
}

std::optional<int> CommandLine::parse(const QStringList& arguments) {
    // Only this help, after the command's options: Qt's --help-all lists options of Qt's
    // own that no command takes.
    parser_.addOption(help_);
    // The command's name is no argument of its own: the usage line shows it.
    const QStringList own = arguments.mid(0, 1) + arguments.mid(2);
    if (!parser_.parse(own)) {
        return usageError(parser_.errorText());
    }
    if (parser_.isSet(help_)) {
        return showHelp();
    }
    // No file, device, number or name is empty: an empty value is a mistake (a variable
    // that was never set, say), not one to try.
    for (const QCommandLineOption& option : valueOptions_) {
        if (parser_.values(option).contains(QString())) {
            return usageError("Empty value after '" + typed(option) + "'.");
        }
    }
    const QStringList given = parser_.positionalArguments();
    if (given.size() < required_) {
        return usageError("Missing argument " + argumentNames_[given.size()] + ".");
    }
    if (given.size() > argumentNames_.size() && !lastRepeats_) {
        return usageError("Unexpected argument '" + given[argumentNames_.size()] + "'.");
    }
    return std::nullopt;
}

Status CommandLine::require(
    std::initializer_list<std::reference_wrapper<const QCommandLineOption>> options) const {
    for (const QCommandLineOption& option : options) {
        if (!parser_.isSet(option)) {
            return Status::failure(QString("Missing option %1 %2.")
                                       .arg(typed(option), option.valueName())
                                       .toStdString());
        }
    }
    return Status::success();
}

QString CommandLine::argument(qsizetype index) const {
    return parser_.positionalArguments().value(index);
}

QString CommandLine::typed(const QCommandLineOption& option) {
    const QString name = option.names().constFirst();
    return (name.size() == 1 ? "-" : "--") + name;
}

int CommandLine::usageError(const QString& message) const {
    printMessage(kProgramName, command_, qPrintable(message));
    std::fprintf(stderr, "Try '%s %s --help'.\n", kProgramName, command_);
    return kExitUsage;
}

int CommandLine::showHelp() const {
    CheckedOutput output(command_);
    const bool written =
        output.openStandardOutput() && output.write(helpText().toLocal8Bit()) && output.finish();
    return written ? kExitOk : kExitFailure;
}

QString CommandLine::helpText() const {
    // Qt's first line names the program as it was started, its folder and all, and knows
    // no command: it gives way to the line the user types.
    const QString usage = QStringLiteral("Usage: quelm-cli [options] %1 %2")
                              .arg(QString::fromUtf8(command_), argumentSyntax_.join(' '))
                              .trimmed();
    const QString qtText = parser_.helpText();
    const qsizetype programEnd =
        QStringLiteral("Usage: ").size() + QCoreApplication::arguments().constFirst().size();
    return usage + qtText.mid(qtText.indexOf('\n', programEnd));
}

} // namespace quelm::cli
