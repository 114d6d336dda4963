// libFuzzer harness: any bytes read as a recording journal must give an answer without a
// crash or undefined behaviour; what is recovered fits the live store, and makes a data
// file that reads back whole, its text export, and the name recovery saves it under.

#include "core/files/data_file.h"
#include "core/files/recording_journal.h"
#include "core/files/text_export.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const quelm::JournalReadResult read = quelm::readJournal(std::span(data, size));
    if (!read.ok()) {
        if (read.reason().empty() || !read.recording.samples.empty()) {
            std::abort();
        }
        return 0;
    }
    const quelm::Recording& recording = read.recording;
    if (recording.samples.empty() ||
        recording.samples.size() > static_cast<std::size_t>(quelm::kJournalMostSamples)) {
        std::abort();
    }
    const auto bytes = quelm::encodeDataFile(recording);
    const quelm::Result<quelm::Recording> again = quelm::readDataFile(std::span(bytes));
    if (!again.ok() || again->sampleCount() != recording.sampleCount()) {
        std::abort();
    }
    (void)quelm::encodeTextExport(recording);
    if (quelm::recoveredFileName(recording).empty()) {
        std::abort();
    }
    return 0;
}
