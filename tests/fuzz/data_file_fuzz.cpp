// libFuzzer harness: any bytes read as a data file must give an answer without
// a crash or undefined behaviour; a file that reads back whole has a start that is a date
// and (with samples) a start and a rate that date its samples, is written back with the
// very fields it had, and its exports (the text export Save writes, and quelm-cli export's
// CSV and JSON) build.

#include "core/formats/csv_export.h"
#include "core/formats/data_file.h"
#include "core/formats/json_export.h"
#include "core/formats/text_export.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

namespace quelm {
namespace {

// Bit for bit, so that a NaN stored is a NaN read.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameFields(const Recording& a, const Recording& b) {
    if (a.sampleCount() != b.sampleCount() || a.start != b.start || a.sampleRate != b.sampleRate ||
        !(a.yAxis == b.yAxis) || a.units.tempInF != b.units.tempInF ||
        a.units.tempUnitText != b.units.tempUnitText ||
        a.units.velocityUnitIndex != b.units.velocityUnitIndex ||
        a.units.velocityUnitText != b.units.velocityUnitText ||
        !sameBits(a.units.velocityFactor, b.units.velocityFactor)) {
        return false;
    }
    for (std::size_t i = 0; i < a.samples.size(); ++i) {
        for (std::size_t c = 0; c < kChannelCount; ++c) {
            if (!sameBits(a.samples[i][c], b.samples[i][c])) {
                return false;
            }
        }
    }
    return true;
}

void replay(std::span<const std::uint8_t> bytes) {
    const Result<Recording> read = readDataFile(bytes);
    if (!read.ok()) {
        if (read.reason().empty()) {
            std::abort();
        }
        return;
    }
    const Recording& recording = read.value();
    const bool samples = recording.sampleCount() > 0;
    if (recording.sampleCount() > kMostStoredSamples ||
        startCalendarProblem(recording.start.parts) ||
        (samples &&
         (startPartsProblem(recording.start.parts) || sampleRateProblem(recording.sampleRate)))) {
        std::abort();
    }
    const auto written = encodeDataFile(recording);
    const Result<Recording> again = readDataFile(std::span(written));
    if (!again.ok() || !sameFields(again.value(), recording)) {
        std::abort();
    }
    (void)encodeTextExport(recording);
    const std::string name = "fuzz.RavDat";
    (void)encodeCsvExport(std::span(&recording, 1), std::span(&name, 1));
    (void)encodeJsonExport(std::span(&recording, 1));
}

} // namespace
} // namespace quelm

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quelm::replay(std::span(data, size));
    return 0;
}
