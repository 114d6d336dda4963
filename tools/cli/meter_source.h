#pragma once
// The meter a command's link talks to, chosen the one way every such command takes it:
// --device PATH, --port N (a port number as the program's COM Port menu has them) or
// --simulate (a virtual meter of the command's own, on a pseudo-terminal).

#include "cli/command_line.h"

#include "core/common/status.h"
#include "qt/meter/meter_link_qt.h"
#include "virtual_meter/pty_meter_server.h"

#include <QCommandLineOption>
#include <QString>

#include <memory>
#include <string>

namespace quelm::cli {

struct MeterSource {
    enum class Kind { Device, Port, Simulated };
    Kind kind = Kind::Port;
    std::string device;                 // Kind::Device
    int port = MeterLink::kDefaultPort; // Kind::Port
};

class MeterSourceOptions {
public:
    // Adds the three options; `simulateHelp` says what --simulate does for the command.
    MeterSourceOptions(CommandLine& line, const QString& simulateHelp);

    // Exactly one of the three, with its value; otherwise the usage error's message.
    Result<MeterSource> read(const CommandLine& line) const;

private:
    QCommandLineOption device_;
    QCommandLineOption port_;
    QCommandLineOption simulate_;
};

// A source ready for the link: the link's options name its device, and the virtual meter
// of a simulated source serves that device for as long as this lives.
struct StartedMeterSource {
    MeterLinkOptions link;
    std::unique_ptr<vmeter::PtyMeterServer> simulator;
};

// Starts the virtual meter of a simulated source; fails with why it could not. Call it after
// catchStopSignals (qt/app/stop_signals_qt.h), so that an early signal still removes its device.
Result<StartedMeterSource> startMeterSource(const MeterSource& source);

} // namespace quelm::cli
