// libFuzzer harness: any bytes read as a data file must give an answer without
// a crash or undefined behaviour; a file that reads back whole must survive
// writing and reading again, and its text export must build.

#include "core/files/data_file.h"
#include "core/files/text_export.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto record = std::make_unique<quelm::LoggerRecord>();
    const auto result = quelm::readDataFile(std::span(data, size), *record);
    if (!result.ok()) {
        if (result.reason().empty()) {
            std::abort();
        }
        return 0;
    }
    if (record->sampleCount < 0 || record->sampleCount > quelm::LoggerRecord::kMaxSamples) {
        std::abort();
    }
    const quelm::SavedRecording recording = quelm::recordingFromRecord(*record);
    const auto again = std::make_unique<quelm::LoggerRecord>();
    const auto bytes = quelm::encodeDataFile(recording);
    if (!quelm::readDataFile(std::span(bytes), *again).ok() ||
        again->sampleCount != record->sampleCount || again->tempUnitText != record->tempUnitText) {
        std::abort();
    }
    (void)quelm::encodeTextExport(recording);
    return 0;
}
