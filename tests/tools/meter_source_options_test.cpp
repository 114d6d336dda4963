// The options that choose the meter, and trace its line, read alike by the window and by
// quelm-cli: the same command line names the same device, the same virtual meter and the same
// trace file in both, and what one refuses the other refuses too. (Where no source is named,
// the window talks to the port of its COM Port menu and a command asks for one: every case
// here names one.)

#include "cli/command_line.h"
#include "cli/meter_source.h"

#include "qt/app/meter_source_options_qt.h"
#include "widgets/app/app_command_line.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quelm {
namespace {

// What a program read from the options; nothing when it refused them.
struct Chosen {
    bool accepted = false;
    QString device;
    bool simulate = false;
    QString traceFile;

    bool operator==(const Chosen&) const = default;
};

void PrintTo(const Chosen& chosen, std::ostream* out) {
    if (!chosen.accepted) {
        *out << "refused";
        return;
    }
    *out << "device '" << chosen.device.toStdString() << "'"
         << (chosen.simulate ? ", simulate" : "") << ", trace '" << chosen.traceFile.toStdString()
         << "'";
}

Chosen asTheWindowReadsThem(const QStringList& options) {
    AppCommandLine line;
    if (!line.parse(QStringList{"quelm"} + options)) {
        return {};
    }
    const StartOptions& start = line.options();
    return {.accepted = true,
            .device = start.device,
            .simulate = start.simulate,
            .traceFile = start.traceFile};
}

// As monitor takes them: the meter's source, then its trace.
Chosen asACommandReadsThem(const QStringList& options) {
    cli::CommandLine line("monitor", "Runs the meter link.");
    const cli::MeterSourceOptions source(line, "Talk to a virtual meter of its own.");
    const QCommandLineOption trace = lineTraceOption("Append the line to FILE.");
    line.addOption(trace);
    if (line.parse(QStringList{"quelm-cli", "monitor"} + options)) {
        return {}; // a usage error
    }
    const Result<cli::MeterSource> read = source.read(line);
    if (!read) {
        return {};
    }
    const cli::MeterSource& chosen = read.value();
    return {.accepted = true,
            .device = chosen.kind == cli::MeterSource::Kind::Device
                          ? QString::fromStdString(chosen.device)
                          : QString(),
            .simulate = chosen.kind == cli::MeterSource::Kind::Simulated,
            .traceFile = line.value(trace)};
}

TEST(MeterSourceOptions, ReadAlikeByTheWindowAndByACommand) {
    struct Case {
        const char* what;
        QStringList options;
        Chosen chosen;
    };
    const Chosen refused;
    const Case cases[] = {
        {"a device", {"--device", "/dev/ttyUSB3"}, {true, "/dev/ttyUSB3", false, {}}},
        {"a device after =", {"--device=/dev/ttyUSB3"}, {true, "/dev/ttyUSB3", false, {}}},
        {"the last of two devices",
         {"--device", "/dev/ttyS0", "--device", "/dev/ttyS1"},
         {true, "/dev/ttyS1", false, {}}},
        {"a device named with a space and a letter outside ASCII",
         {"--device", "/dev/serial/by-id/usb-Zähler 1"},
         {true, "/dev/serial/by-id/usb-Zähler 1", false, {}}},
        {"the virtual meter", {"--simulate"}, {true, {}, true, {}}},
        {"the virtual meter, traced",
         {"--simulate", "--trace", "link.trace"},
         {true, {}, true, "link.trace"}},
        {"a device, traced first with =",
         {"--trace=link.trace", "--device", "/dev/ttyS0"},
         {true, "/dev/ttyS0", false, "link.trace"}},

        {"an empty device", {"--device", ""}, refused},
        {"an empty device after =", {"--device="}, refused},
        {"an empty device after one", {"--device", "/dev/ttyS0", "--device", ""}, refused},
        {"a device without its path", {"--device"}, refused},
        {"a device and the virtual meter", {"--device", "/dev/ttyS0", "--simulate"}, refused},
        {"a value given to --simulate", {"--simulate=yes"}, refused},
        {"an empty trace", {"--simulate", "--trace", ""}, refused},
        {"a trace without its file", {"--simulate", "--trace"}, refused},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(asTheWindowReadsThem(c.options), c.chosen) << "quelm: " << c.what;
        EXPECT_EQ(asACommandReadsThem(c.options), c.chosen) << "quelm-cli: " << c.what;
    }
}

} // namespace
} // namespace quelm
