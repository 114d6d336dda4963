// quelm-cli traverse: hands the command line on to the subcommand it names.

#include "cli/command_line.h"
#include "cli/traverse_commands.h"

#include <QStringList>

namespace quelm::cli {

namespace {

// A linear search over kTraverseSubcommands; an empty or unknown name gives nullptr.
const TraverseSubcommand* findSubcommand(const QString& name) {
    for (const TraverseSubcommand& subcommand : kTraverseSubcommands) {
        if (name == QLatin1StringView(subcommand.name)) {
            return &subcommand;
        }
    }
    return nullptr;
}

QString subcommandList() {
    QStringList names;
    for (const TraverseSubcommand& subcommand : kTraverseSubcommands) {
        names << subcommand.name;
    }
    // With the current table this gives "plan or compute", used in the SUBCOMMAND help and in
    // unknown-subcommand errors.
    return names.join(" or ");
}

QString description() {
    QString text = "Works with duct traverses: the points at which to read across a duct's "
                   "cross-section, and the flow of the readings a traverse file holds. Give the "
                   "subcommand first; 'quelm-cli traverse SUBCOMMAND --help' shows its options.\n"
                   "Subcommands:";
    for (const TraverseSubcommand& subcommand : kTraverseSubcommands) {
        // Each name is padded to eight columns so the summaries line up.
        text += QString("\n  %1  %2")
                    .arg(QString(subcommand.name).leftJustified(8), subcommand.summary);
    }
    return text;
}

} // namespace

ParsedCommand parseTraverse(const QStringList& arguments) {
    // The program's name, then the command's: the subcommand comes right after them.
    constexpr qsizetype kSubcommandAt = 2;
    // QStringList::value gives an empty string when there is no third argument, and an empty name
    // matches no subcommand.
    const QString first = arguments.value(kSubcommandAt);
    if (const TraverseSubcommand* subcommand = findSubcommand(first)) {
        // The subcommand sees itself where a command sees itself.
        return subcommand->parse(arguments.mid(0, 1) + arguments.mid(kSubcommandAt));
    }
    CommandLine line("traverse", description());
    line.addArgument("SUBCOMMAND", subcommandList() + ".");
    const auto unknown = [&line](const QString& name) {
        return ParsedCommand::ended(line.usageError(
            QString("Unknown subcommand '%1' (use %2).").arg(name, subcommandList())));
    };
    // A bare word in the subcommand's place that is not known is reported as unknown before
    // parsing, so its options are not rejected first.
    if (arguments.size() > kSubcommandAt && !first.startsWith('-')) {
        return unknown(first);
    }
    if (const auto end = line.parse(arguments)) {
        return ParsedCommand::ended(*end);
    }
    // Options, or "--", came first.
    if (findSubcommand(line.argument(0)) != nullptr) {
        return ParsedCommand::ended(
            line.usageError("Give the subcommand right after 'traverse', before any option."));
    }
    return unknown(line.argument(0));
}

} // namespace quelm::cli
