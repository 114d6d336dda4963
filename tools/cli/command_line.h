#pragma once
// How every command reads its command line: its options and arguments, its --help, and its
// usage errors. A usage error (an unknown option, an argument or a value missing or left
// over, an empty value, a value that is not allowed) is told in one form on standard
// error, and the command ends with status 2:
//
//   quelm-cli COMMAND: what is wrong.
//   Try 'quelm-cli COMMAND --help'.
//
// --help shows "Usage: quelm-cli [options] COMMAND ARGUMENTS", the description, the
// options and the arguments on standard output, checked as results are.

#include "core/common/status.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace quelm::cli {

class CommandLine {
public:
    // `command` names the command in its usage line and its messages ("render").
    CommandLine(const char* command, const QString& description);
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // Repeated: one or more, the last argument ("FILE...").
    enum class Presence { Required, Optional, Repeated };
    // The next positional argument; the usage line shows an optional one in brackets.
    void addArgument(const QString& name, const QString& description,
                     Presence presence = Presence::Required);
    void addOption(const QCommandLineOption& option);

    // Reads the command's arguments, its own name first (as main hands them on). Nothing
    // when the command goes on; otherwise the status it ends with: 0 after its help (1 when
    // standard output failed), 2 after a usage error, already told.
    std::optional<int> parse(const QStringList& arguments);

    bool isSet(const QCommandLineOption& option) const { return parser_.isSet(option); }
    QString value(const QCommandLineOption& option) const { return parser_.value(option); }
    QStringList values(const QCommandLineOption& option) const { return parser_.values(option); }
    // Success when each of `options` was given; otherwise the usage error's message for the
    // first that was not ("Missing option -o FILE.").
    Status
    require(std::initializer_list<std::reference_wrapper<const QCommandLineOption>> options) const;
    // The positional argument at `index`, in the order they were added; empty when an
    // optional one was not given (argumentCount tells that from an empty one).
    QString argument(qsizetype index) const;
    qsizetype argumentCount() const { return parser_.positionalArguments().size(); }
    // Every positional argument given, a repeated one's each.
    QStringList arguments() const { return parser_.positionalArguments(); }

    // Tells a usage error in the one form; returns the status the command ends with.
    int usageError(const QString& message) const;
    int usageError(const Status& problem) const {
        return usageError(QString::fromStdString(problem.reason()));
    }

private:
    int showHelp() const;
    QString helpText() const;
    // "-o" or "--format", as the option's first name is typed.
    static QString typed(const QCommandLineOption& option);

    const char* command_;
    QCommandLineParser parser_;
    QCommandLineOption help_;
    // The options that take a value: none of them takes an empty one.
    std::vector<QCommandLineOption> valueOptions_;
    QStringList argumentNames_;
    QStringList argumentSyntax_;
    qsizetype required_ = 0;
    bool lastRepeats_ = false;
};

} // namespace quelm::cli
