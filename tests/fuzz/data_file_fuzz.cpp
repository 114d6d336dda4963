// libFuzzer harness: any bytes read as a data file must give an answer without
// a crash or undefined behaviour; a file that reads back whole must survive
// writing and reading again, and its text export must build.

#include "core/files/data_file.h"
#include "core/files/text_export.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quelm::Recording recording;
    const auto result = quelm::readDataFile(std::span(data, size), recording);
    if (!result.ok()) {
        if (result.reason().empty()) {
            std::abort();
        }
        return 0;
    }
    if (recording.sampleCount() > quelm::kDataFileMostSamples) {
        std::abort();
    }
    quelm::Recording again;
    const auto bytes = quelm::encodeDataFile(recording);
    if (!quelm::readDataFile(std::span(bytes), again).ok() ||
        again.sampleCount() != recording.sampleCount() || again.start != recording.start ||
        again.units.tempUnitText != recording.units.tempUnitText) {
        std::abort();
    }
    (void)quelm::encodeTextExport(recording);
    return 0;
}
