// libFuzzer harness: any bytes read as a data file must give an answer without
// a crash or undefined behaviour; a file that reads back whole must survive
// writing and reading again, and its text export must build.

#include "core/files/data_file.h"
#include "core/files/text_export.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const quelm::Result<quelm::Recording> read = quelm::readDataFile(std::span(data, size));
    if (!read.ok()) {
        if (read.reason().empty()) {
            std::abort();
        }
        return 0;
    }
    const quelm::Recording& recording = read.value();
    if (recording.sampleCount() > quelm::kDataFileMostSamples) {
        std::abort();
    }
    const auto bytes = quelm::encodeDataFile(recording);
    const quelm::Result<quelm::Recording> again = quelm::readDataFile(std::span(bytes));
    if (!again.ok() || again->sampleCount() != recording.sampleCount() ||
        again->start != recording.start ||
        again->units.tempUnitText != recording.units.tempUnitText) {
        std::abort();
    }
    (void)quelm::encodeTextExport(recording);
    return 0;
}
