// libFuzzer harness: any bytes read as a recording journal must give an answer without a
// crash or undefined behaviour; what is recovered fits the live store, has a start and a
// rate that date its samples, and makes a data file that reads back whole, its text
// export, and the name recovery saves it under.
// Each input is read twice: as it is, and with the checksum of every whole record made
// right, so that the fuzzer gets past the check to the records' layouts and order.

#include "core/common/crc32.h"
#include "core/formats/data_file.h"
#include "core/formats/recording_journal.h"
#include "core/formats/text_export.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace quelm {
namespace {

// The layout recording_journal.h describes: the magic and a u32 version, then records of
// a type u8 and a payload length u32, the payload, and a CRC-32 u32 of all before it.
const std::size_t kHeaderLength = std::strlen(kJournalMagic) + 4;
constexpr std::size_t kRecordHead = 1 + 4;
constexpr std::size_t kRecordTail = 4;

std::uint32_t littleU32(std::span<const std::uint8_t> at) {
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
           std::uint32_t{at[3]} << 24;
}

std::vector<std::uint8_t> withChecksumsMadeRight(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> fixed(bytes.begin(), bytes.end());
    std::size_t pos = kHeaderLength;
    while (pos + kRecordHead <= fixed.size()) {
        const std::size_t length = littleU32(std::span(fixed).subspan(pos + 1));
        const std::size_t left = fixed.size() - pos - kRecordHead;
        if (length > left || left - length < kRecordTail) {
            break;
        }
        const std::uint32_t sum = crc32(std::span(fixed).subspan(pos, kRecordHead + length));
        for (std::size_t i = 0; i < kRecordTail; ++i) {
            fixed[pos + kRecordHead + length + i] = static_cast<std::uint8_t>(sum >> (8 * i));
        }
        pos += kRecordHead + length + kRecordTail;
    }
    return fixed;
}

void requireRecovered(std::span<const std::uint8_t> bytes) {
    const JournalReadResult read = readJournal(bytes);
    if (!read.ok()) {
        if (read.reason().empty() || !read.recording.samples.empty()) {
            std::abort();
        }
        return;
    }
    const Recording& recording = read.recording;
    if (recording.samples.empty() ||
        recording.samples.size() > static_cast<std::size_t>(kMostRecordedSamples) ||
        startSecondsProblem(recording.start.seconds) || sampleRateProblem(recording.sampleRate)) {
        std::abort();
    }
    const auto written = encodeDataFile(recording);
    const Result<Recording> again = readDataFile(std::span(written));
    if (!again.ok() || again->sampleCount() != recording.sampleCount()) {
        std::abort();
    }
    (void)encodeTextExport(recording);
    if (recoveredFileName(recording).empty()) {
        std::abort();
    }
}

} // namespace
} // namespace quelm

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    quelm::requireRecovered(bytes);
    quelm::requireRecovered(quelm::withChecksumsMadeRight(bytes));
    return 0;
}
