// quelm-meter-frames: the frames the virtual meter of `quelm-cli simulate` sends, in the
// order sent, one line of hex byte pairs each, as `quelm-cli decode` reads them. Its
// readings wander the same way in every run and only frames take them on (a vanished
// device sends none), so frame k of this list is frame k of any such meter whose keys
// nobody pressed: bench/soak.sh finds which frame each saved sample was, and so whether a
// recording skipped one.
//
//   quelm-meter-frames COUNT

#include "virtual_meter/frame_encoder.h"
#include "virtual_meter/meter_model.h"
#include "virtual_meter/pty_meter_server.h"

#include "core/meter/hex_line.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    char* end = nullptr;
    const long count = argc == 2 ? std::strtol(argv[1], &end, 10) : -1;
    if (argc != 2 || *end != '\0' || count < 0) {
        std::fprintf(stderr, "usage: quelm-meter-frames COUNT\n");
        return 2;
    }
    // As the simulate command makes its meter.
    const quelm::vmeter::PtyMeterServer::Options simulated;
    quelm::vmeter::MeterModel model(simulated.seed, simulated.drift);
    for (long k = 0; k < count; ++k) {
        const std::string line = quelm::formatHexLine(quelm::vmeter::encodeFrame(model.measure()));
        if (std::printf("%s\n", line.c_str()) < 0) {
            return 1;
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
