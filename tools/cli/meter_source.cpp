/*
 * Turns the three meter options into a MeterSource, then into link options. The constructor
 * registers --device, --port and --simulate on the command line. read checks that exactly one of
 * them was given and takes its value. startMeterSource fills MeterLinkOptions for the chosen kind
 * and, for a simulated source, starts a virtual meter on a pseudo-terminal. The returned
 * StartedMeterSource owns that simulator, so its device exists only while the result lives.
 */
#include "cli/meter_source.h"

#include "cli/option_values.h"

#include "qt/app/meter_source_options_qt.h"

namespace quelm::cli {

namespace {

QString portHelp() {
    return QString("Port number %1 to %2 (Linux: /dev/ttyUSB<N-1>, ttyACM<N-1> or ttyS<N-1>).")
        .arg(MeterLink::kFirstPort)
        .arg(MeterLink::kLastPort);
}

} // namespace

MeterSourceOptions::MeterSourceOptions(CommandLine& line, const QString& simulateHelp)
    : device_(meterDeviceOption("The serial device to use.")), port_("port", portHelp(), "N"),
      simulate_(simulatedMeterOption(simulateHelp)) {
    line.addOption(device_);
    line.addOption(port_);
    line.addOption(simulate_);
}

Result<MeterSource> MeterSourceOptions::read(const CommandLine& line) const {
    // Counts the options given; none, two and three are all refused, so --device X --port 3 fails
    // instead of one of them winning.
    const int given =
        int(line.isSet(device_)) + int(line.isSet(port_)) + int(line.isSet(simulate_));
    if (given != 1) {
        return Status::failure("Give one of --device, --port or --simulate.");
    }
    MeterSource source;
    if (line.isSet(simulate_)) {
        source.kind = MeterSource::Kind::Simulated;
    } else if (line.isSet(device_)) {
        source.kind = MeterSource::Kind::Device;
        source.device = line.value(device_).toStdString();
    } else {
        const Result<int> port =
            wholeNumber("--port", line.value(port_), MeterLink::kFirstPort, MeterLink::kLastPort);
        if (!port) {
            return port.status();
        }
        // kind keeps its default, Kind::Port, in this branch; only the number is set, after
        // wholeNumber has checked it against the link's port range.
        source.port = port.value();
    }
    return source;
}

Result<StartedMeterSource> startMeterSource(const MeterSource& source) {
    StartedMeterSource started;
    switch (source.kind) {
    case MeterSource::Kind::Device:
        started.link.device = source.device;
        break;
    case MeterSource::Kind::Port:
        started.link.storedPortNumber = source.port;
        break;
    case MeterSource::Kind::Simulated: {
        started.simulator = std::make_unique<vmeter::PtyMeterServer>();
        if (Status serving = started.simulator->start(); !serving) {
            return serving;
        }
        // The link opens the simulator's pseudo-terminal by its path, just as it would open a
        // serial device named with --device.
        started.link.device = started.simulator->devicePath();
        break;
    }
    }
    return started;
}

} // namespace quelm::cli
