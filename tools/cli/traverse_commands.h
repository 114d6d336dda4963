#pragma once
// quelm-cli traverse: a duct traverse's subcommands. Each reads its own arguments, the
// subcommand's name first where a command has its own, and names itself "traverse NAME" in
// its help and its messages.

#include "cli/commands.h"

namespace quelm::cli {

ParsedCommand parseTraversePlan(const QStringList& arguments);
ParsedCommand parseTraverseCompute(const QStringList& arguments);

struct TraverseSubcommand {
    const char* name;
    const char* summary;
    ParsedCommand (*parse)(const QStringList& arguments);
};

// In the order the help lists them.
inline constexpr TraverseSubcommand kTraverseSubcommands[] = {
    {"plan", "the points of a traverse, printed or written into a new traverse file",
     parseTraversePlan},
    {"compute", "the flow of a traverse file and its uncertainty budget", parseTraverseCompute},
};

} // namespace quelm::cli
