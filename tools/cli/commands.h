#pragma once
// The subcommands of quelm-cli. Each takes its own arguments (the command name
// first) and returns the process exit status.

#include <QStringList>

namespace quelm::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

int runDecode(const QStringList& arguments);
int runMonitor(const QStringList& arguments);
int runSimulate(const QStringList& arguments);
int runInfo(const QStringList& arguments);
int runExport(const QStringList& arguments);
int runRecord(const QStringList& arguments);
int runRecover(const QStringList& arguments);
int runRender(const QStringList& arguments);
int runReport(const QStringList& arguments);

} // namespace quelm::cli
