/*
 * Writes and reads a recording journal: a header of magic bytes and a 32-bit version, then records
 * each framed as a type byte, a 32-bit payload length, the payload and a CRC-32 of head and
 * payload. JournalWriter writes the header once on create or createIn, then each append adds a
 * description record when the description changed and one sample record per sample, always at
 * wholeLength_, the end of the last whole write. readJournal walks the records in order and keeps
 * every sample before the first record that is cut short, fails its checksum or is out of place.
 * What follows is dropped and reported as a sentence. The LockedFile claims tell a journal still
 * held by its writer from an interrupted one that JournalClaim may read and remove.
 */
#include "core/formats/recording_journal.h"

#include "core/common/crc32.h"
#include "core/common/file_error_text.h"
#include "core/common/file_name_text.h"
#include "core/common/little_endian_writer.h"
#include "core/common/local_time.h"
#include "core/formats/data_file.h"
#include "core/formats/save_paths.h"
#include "core/storage/regular_file_read.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <variant>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace quelm {

namespace {

namespace fs = std::filesystem;

// PayloadReader::f32 bit_casts four bytes to a float and the writer stores floats as four bytes,
// so both sides need this layout.
static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559,
              "the journal stores IEEE 754 single-precision values");

// The header is these 8 magic bytes followed by a 4-byte little-endian version, 12 bytes in all.
constexpr std::size_t kMagicLength = 8;
constexpr std::size_t kHeaderLength = kMagicLength + 4;
// Type and payload length before the payload, its checksum after.
constexpr std::size_t kRecordHead = 1 + 4;
// The tail is the CRC-32 of the record's head and payload.
constexpr std::size_t kRecordTail = 4;

// These numbers are the type byte stored in each record, so journals already written depend on
// them.
enum RecordType : std::uint8_t { Description = 1, Sample = 2, Destination = 3 };

// The index and the values.
constexpr std::size_t kSamplePayload = 4 + kJournalChannelCount * 4;
// Start, rate, two unit texts of at most kLongestUnitText with their lengths, the unit
// index and flag, the factor and the Y axis.
constexpr std::size_t kLongestDescriptionPayload =
    8 + 4 + 1 + 2 + kLongestUnitText + 1 + 2 + kLongestUnitText + 4 + 4 + 4;
// The longest path either system takes, in UTF-16 units, with its count.
constexpr std::size_t kLongestDestinationUnits = 32767;
// A 16-bit count and up to 32767 UTF-16 units: 2 + 65534 = 65536 bytes.
constexpr std::size_t kLongestDestinationPayload = 2 + 2 * kLongestDestinationUnits;
// recordAt refuses any length field above this before using it, so a damaged length cannot make it
// look far past the record.
constexpr std::size_t kLongestPayload = kLongestDestinationPayload;
// Every append carries a sample and at most one description, so no journal the writer
// makes comes near this.
constexpr std::uintmax_t kLargestJournal = std::uintmax_t{4} * 1024 * 1024;

constexpr const char* kNamePrefix = "quelm-recording-";
// Two-digit year, month and day, then hours, minutes and seconds, in local time.
constexpr const char* kNameTimeFormat = "%y%m%d-%H%M%S";
// Names tried in a folder before creating a journal there is given up.
constexpr int kNameAttempts = 100;
// Used as the base name when defaultSaveName gives an empty name.
constexpr const char* kUnnamedRecording = "recovered recording";

std::string quoted(const fs::path& path) {
    return "\"" + pathText(path) + "\"";
}

// Adds record framing to the inherited little-endian byte buffer; several records can be built in
// one writer, one after another.
class RecordWriter : public LittleEndianWriter {
public:
    // A unit text longer than any data file accepts is cut there.
    void text(const std::string& value) {
        // Cutting at kLongestUnitText keeps the text within what PayloadReader::text accepts when
        // it is read back.
        const std::size_t length = std::min(value.size(), kLongestUnitText);
        u16(static_cast<std::uint16_t>(length));
        bytes_.insert(bytes_.end(), value.begin(), value.begin() + static_cast<long>(length));
    }

    // Starts a record; its payload follows until endRecord().
    void beginRecord(RecordType type) {
        // Remembered so that endRecord can patch the length and checksum this record.
        recordStart_ = bytes_.size();
        u8(type);
        // A placeholder length, overwritten by endRecord once the payload size is known.
        u32(0);
    }
    void endRecord() {
        // Bytes written since the start of the record, less the 5-byte head; for a sample this
        // equals kSamplePayload.
        const std::size_t payload = bytes_.size() - recordStart_ - kRecordHead;
        for (std::size_t i = 0; i < 4; ++i) {
            // Stores the length little-endian in bytes 1 to 4 of the record, just after the type
            // byte.
            bytes_[recordStart_ + 1 + i] = static_cast<std::uint8_t>((payload >> (8 * i)) & 0xFF);
        }
        // The checksum covers the type, the length and the payload, the same span recordAt checks.
        u32(crc32(std::span(bytes_).subspan(recordStart_)));
    }

private:
    std::size_t recordStart_ = 0;
};

// The field order here must match readDescription field for field, or a written description fails
// its layout on reading.
void writeDescription(RecordWriter& out, const JournalDescription& description) {
    out.beginRecord(Description);
    out.i64(description.startTime);
    out.i32(description.sampleRate);
    out.u8(description.units.tempInF);
    out.text(description.units.tempUnitText);
    out.u8(description.units.velocityUnitIndex);
    out.text(description.units.velocityUnitText);
    out.f32(description.units.velocityFactor);
    out.i32(description.yAxis.yGain);
    out.i32(description.yAxis.yOffset);
    out.endRecord();
}

void writeDestination(RecordWriter& out, const fs::path& destination) {
    std::u16string text = pathToText(destination);
    // Cut to 32767 units so that the count fits its 16-bit field and the payload stays within
    // kLongestPayload.
    text.resize(std::min(text.size(), kLongestDestinationUnits));
    out.beginRecord(Destination);
    out.u16(static_cast<std::uint16_t>(text.size()));
    for (const char16_t unit : text) {
        out.u16(unit);
    }
    out.endRecord();
}

// The index is stored so the reader can check sample order; the values follow in kJournalChannels
// order.
void writeSample(RecordWriter& out, int index, const ChannelValues& values) {
    out.beginRecord(Sample);
    out.u32(static_cast<std::uint32_t>(index));
    for (const Channel channel : kJournalChannels) {
        out.f32(values[channel]);
    }
    out.endRecord();
}

// Reads inside one record's payload; every read is checked against its end.
class PayloadReader {
public:
    // Holds only a view, so the payload bytes must outlive the reader.
    explicit PayloadReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool u8(std::uint8_t& value) {
        if (!need(1)) {
            return false;
        }
        value = bytes_[pos_++];
        return true;
    }
    bool u16(std::uint16_t& value) {
        std::uint64_t raw = 0;
        const bool read = little(2, raw);
        value = static_cast<std::uint16_t>(raw);
        return read;
    }
    bool u32(std::uint32_t& value) {
        std::uint64_t raw = 0;
        const bool read = little(4, raw);
        value = static_cast<std::uint32_t>(raw);
        return read;
    }
    bool i32(std::int32_t& value) {
        std::uint32_t raw = 0;
        const bool read = u32(raw);
        value = static_cast<std::int32_t>(raw);
        return read;
    }
    bool i64(std::int64_t& value) {
        std::uint64_t raw = 0;
        const bool read = little(8, raw);
        value = static_cast<std::int64_t>(raw);
        return read;
    }
    bool f32(float& value) {
        std::uint32_t raw = 0;
        const bool read = u32(raw);
        value = std::bit_cast<float>(raw);
        return read;
    }
    bool text(std::string& value) {
        std::uint16_t length = 0;
        // The length is checked against the same bound the writer cuts to, then against the bytes
        // left in the payload.
        if (!u16(length) || length > kLongestUnitText || !need(length)) {
            return false;
        }
        value.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return true;
    }
    bool atEnd() const { return pos_ == bytes_.size(); }

private:
    // Written as a subtraction so it cannot overflow; pos_ never passes the end because every read
    // checks here first.
    bool need(std::size_t count) const { return bytes_.size() - pos_ >= count; }
    bool little(std::size_t count, std::uint64_t& value) {
        if (!need(count)) {
            return false;
        }
        value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // Byte i contributes bits 8*i upward: the bytes 0x01 0x02 read as 0x0201.
            value |= std::uint64_t{bytes_[pos_ + i]} << (8 * i);
        }
        pos_ += count;
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Reads into a local so the caller's description stays untouched when any field is missing; atEnd
// also refuses trailing bytes.
bool readDescription(std::span<const std::uint8_t> payload, JournalDescription& description) {
    PayloadReader in(payload);
    JournalDescription read;
    const bool whole = in.i64(read.startTime) && in.i32(read.sampleRate) &&
                       in.u8(read.units.tempInF) && in.text(read.units.tempUnitText) &&
                       in.u8(read.units.velocityUnitIndex) &&
                       in.text(read.units.velocityUnitText) && in.f32(read.units.velocityFactor) &&
                       in.i32(read.yAxis.yGain) && in.i32(read.yAxis.yOffset) && in.atEnd();
    if (whole) {
        description = std::move(read);
    }
    return whole;
}

bool readDestination(std::span<const std::uint8_t> payload, fs::path& destination) {
    PayloadReader in(payload);
    std::uint16_t count = 0;
    if (!in.u16(count)) {
        return false;
    }
    // The count comes from the payload, but each unit read is checked, so a count larger than the
    // payload fails rather than reading past it.
    std::u16string text(count, u'\0');
    for (char16_t& unit : text) {
        std::uint16_t raw = 0;
        if (!in.u16(raw)) {
            return false;
        }
        unit = raw;
    }
    // A destination with extra bytes after its units, or with no units at all, is refused.
    if (!in.atEnd() || text.empty()) {
        return false;
    }
    destination = pathFromText(text);
    return true;
}

// A start or a rate that cannot date the samples, as the data file's reader refuses them.
std::optional<std::string> descriptionProblem(const JournalDescription& description) {
    // Only the first problem found is reported; the rate is checked only when the start is
    // acceptable.
    if (auto wrong = startSecondsProblem(description.startTime)) {
        return wrong;
    }
    return sampleRateProblem(description.sampleRate);
}

// On failure the values may be partly filled; the caller then discards them.
bool readSample(std::span<const std::uint8_t> payload, std::uint32_t& index,
                ChannelValues& values) {
    PayloadReader in(payload);
    if (!in.u32(index)) {
        return false;
    }
    for (const Channel channel : kJournalChannels) {
        if (!in.f32(values[channel])) {
            return false;
        }
    }
    return in.atEnd();
}

// The caller must pass at least four bytes.
std::uint32_t littleU32(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::string bytesText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

// The journal's last bytes, from `offset` on, dropped for `cause`.
std::string droppedFrom(std::size_t offset, std::size_t size, const std::string& cause) {
    // With a 100-byte journal and damage at byte 60: "The last 40 bytes (from byte 60) were
    // dropped: a record cut short."
    return "The last " + bytesText(size - offset) + " (from byte " + std::to_string(offset) +
           ") were dropped: " + cause + ".";
}

// A refused result carries only the failure; its recording stays empty.
JournalReadResult refused(FailureKind kind, std::string refusal) {
    JournalReadResult result;
    result.status = Status::failure(kind, std::move(refusal));
    return result;
}

long thisProcess() {
#ifdef _WIN32
    return static_cast<long>(::_getpid());
#else
    return static_cast<long>(::getpid());
#endif
}

} // namespace

// The process id keeps two programs starting in the same second apart; a later attempt adds its
// number, so attempt 3 ends "-3" before the extension.
fs::path journalFileName(std::int64_t startTime, long processId, int attempt) {
    std::string time = formatLocalTime(startTime, kNameTimeFormat);
    // When the time cannot be formatted, the raw seconds stand in the name instead.
    if (time.empty()) {
        time = std::to_string(startTime);
    }
    std::string name = kNamePrefix + time + "-" + std::to_string(processId);
    if (attempt > 1) {
        name += "-" + std::to_string(attempt);
    }
    return fs::path(name + kJournalExtension);
}

// ---- JournalWriter

Status JournalWriter::create(const fs::path& path) {
    // Closed first so that a failed create leaves the writer closed with its counters reset.
    close();
    if (const Status created = file_.create(path); !created) {
        return Status::failure("Could not start the recording journal " + quoted(path) + ": " +
                               created.reason() + ".");
    }
    return writeHeader();
}

Status JournalWriter::createIn(const fs::path& folder, std::int64_t startTime,
                               const fs::path& destination) {
    close();
    const long process = thisProcess();
    // Only a name that already exists (EEXIST) moves on to the next attempt; any other error ends
    // the search at once.
    for (int attempt = 1; attempt <= kNameAttempts; ++attempt) {
        const Status created = file_.create(folder / journalFileName(startTime, process, attempt));
        if (created) {
            return writeHeader(destination);
        }
        if (file_.error() != EEXIST) {
            return Status::failure("Could not start the recording journal in " + quoted(folder) +
                                   ": " + created.reason() + ".");
        }
    }
    return Status::failure("No free name for the recording journal in " + quoted(folder) + ".");
}

Status JournalWriter::writeHeader(const fs::path& destination) {
    RecordWriter header;
    // The magic is written byte by byte from kJournalMagic.
    for (std::size_t i = 0; i < kMagicLength; ++i) {
        header.u8(static_cast<std::uint8_t>(kJournalMagic[i]));
    }
    header.u32(kJournalVersion);
    // A destination record is written into the header block only when one is given; create passes
    // none.
    if (!destination.empty()) {
        writeDestination(header, destination);
    }
    // The header goes out in one write at offset 0 and is flushed; if either step fails the file
    // is removed, so no journal without a whole header remains.
    if (!file_.writeAt(0, header.bytes()) || !file_.flushData()) {
        const fs::path path = file_.path();
        const int error = file_.error();
        static_cast<void>(file_.removeFile());
        close();
        return Status::failure("Could not start the recording journal " + quoted(path) + ": " +
                               fileErrorCause(error) + ".");
    }
    // Its result is not checked; the header is already written and flushed by this point.
    file_.flushFolder();
    // From here on, wholeLength_ marks the end of the last whole write, and each append writes
    // there.
    wholeLength_ = header.bytes().size();
    return Status::success();
}

Status JournalWriter::append(const JournalDescription& description,
                             std::span<const ChannelValues> samples) {
    if (!isOpen()) {
        return Status::failure("The recording journal is not open.");
    }
    if (samples.empty()) {
        return Status::success();
    }
    // Compares against the room left: with the limit at L and L - 2 samples written, three more
    // are refused and two are taken.
    if (samples.size() > static_cast<std::size_t>(kMostRecordedSamples - samplesWritten_)) {
        return Status::failure("The recording journal " + quoted(path()) + " holds no more than " +
                               std::to_string(kMostRecordedSamples) + " samples.");
    }
    RecordWriter out;
    // A description is written on the first append and whenever it differs from the last one
    // written, so every sample record follows a description, as JournalSoFar::take requires.
    const bool describe = !described_ || !(description == lastDescription_);
    if (describe) {
        writeDescription(out, description);
    }
    // Numbering goes on from the samples already written, matching the reader's check that index
    // equals the count so far.
    int index = samplesWritten_;
    for (const ChannelValues& values : samples) {
        writeSample(out, index++, values);
    }
    // Writing at wholeLength_ rather than at the file's end means a later append overwrites
    // whatever a failed one left.
    if (!file_.writeAt(wholeLength_, out.bytes()) || !file_.flushData()) {
        const int error = file_.error();
        // Cut back to what is whole, so that the next append follows a whole record.
        static_cast<void>(file_.truncate(wholeLength_));
        return Status::failure("Could not write the recording journal " + quoted(path()) + ": " +
                               fileErrorCause(error) + ".");
    }
    // The counters change only after a write succeeds, so after a failure the next append writes
    // the same index and the description again.
    wholeLength_ += out.bytes().size();
    samplesWritten_ = index;
    if (describe) {
        lastDescription_ = description;
        described_ = true;
    }
    return Status::success();
}

Status JournalWriter::discard() {
    if (!isOpen()) {
        return Status::success();
    }
    // Path and error are taken before close, which closes the file they come from.
    const fs::path path = file_.path();
    const bool removed = file_.removeFile();
    const int error = file_.error();
    // Closed whether or not removal worked, so the writer is closed after any discard.
    close();
    if (!removed) {
        return Status::failure("Could not remove the recording journal " + quoted(path) + ": " +
                               fileErrorCause(error) + ".");
    }
    return Status::success();
}

// lastDescription_ is kept, but clearing described_ makes the next journal's first append write a
// description.
void JournalWriter::close() {
    file_.close();
    wholeLength_ = 0;
    samplesWritten_ = 0;
    described_ = false;
}

// ---- Reading

std::string JournalReadResult::reason() const {
    // On success the reason is the dropped sentences joined with blanks, or empty when nothing was
    // dropped.
    if (!ok()) {
        return status.reason();
    }
    std::string text;
    for (const std::string& sentence : dropped) {
        text += (text.empty() ? "" : " ") + sentence;
    }
    return text;
}

bool JournalReadResult::holdsNothing() const {
    // True only for a journal without samples where nothing was dropped either, that is, a header
    // with no record after it.
    return status.is(FailureKind::Empty) && dropped.empty();
}

namespace {

// Why the header refuses the whole journal; nothing when it is a journal this program reads.
std::optional<JournalReadResult> headerRefusal(std::span<const std::uint8_t> bytes,
                                               std::uint32_t& version) {
    // Only the bytes present are compared, so a file cut inside a matching magic is reported as
    // ending inside its header, and a zero-byte file reaches the length check.
    const std::string_view magic(kJournalMagic, kMagicLength);
    const std::size_t magicSeen = std::min(bytes.size(), kMagicLength);
    if (magicSeen > 0 && std::memcmp(bytes.data(), magic.data(), magicSeen) != 0) {
        return refused(FailureKind::Unreadable,
                       "It is not a recording journal (it does not start with \"QUELMJNL\").");
    }
    if (bytes.size() < kHeaderLength) {
        return refused(FailureKind::Unreadable, "It ends inside its header, after " +
                                                    bytesText(bytes.size()) +
                                                    "; it holds no sample.");
    }
    // The version is the four bytes right after the magic.
    version = littleU32(bytes.subspan(kMagicLength));
    // Versions outside kJournalFirstVersion to kJournalVersion refuse the whole journal before any
    // record is read.
    if (version < kJournalFirstVersion || version > kJournalVersion) {
        return refused(FailureKind::Unreadable,
                       "It is a journal of format version " + std::to_string(version) +
                           "; this program reads versions " + std::to_string(kJournalFirstVersion) +
                           " to " + std::to_string(kJournalVersion) + ".");
    }
    return std::nullopt;
}

// One record as it lies in the file, whole and with its checksum right.
struct FramedRecord {
    std::uint8_t type = 0;
    std::span<const std::uint8_t> payload;
    // Used by readJournal to step to the next record.
    std::size_t length = 0; // the whole record's, head and tail included
};

// The record at `pos`, or why the file cannot be read on from there.
std::variant<FramedRecord, std::string> recordAt(std::span<const std::uint8_t> bytes,
                                                 std::size_t pos) {
    // The loop in readJournal calls this only with pos before the end, so this does not wrap.
    const std::size_t left = bytes.size() - pos;
    if (left < kRecordHead) {
        return std::string("a record cut short");
    }
    // The length lies in the four bytes after the type byte.
    const std::uint32_t length = littleU32(bytes.subspan(pos + 1));
    if (length > kLongestPayload) {
        return "a record there claims " + bytesText(length) + ", more than any record holds";
    }
    // Safe from overflow because length was capped at kLongestPayload above.
    const std::size_t recordLength = kRecordHead + length + kRecordTail;
    if (left < recordLength) {
        return std::string("a record cut short");
    }
    // The checksum is checked over the head and payload, as endRecord wrote it.
    const auto checked = bytes.subspan(pos, kRecordHead + length);
    if (crc32(checked) != littleU32(bytes.subspan(pos + kRecordHead + length))) {
        return std::string("a record there fails its checksum");
    }
    // The type is the first byte; the payload view starts after the 5-byte head.
    return FramedRecord{bytes[pos], checked.subspan(kRecordHead), recordLength};
}

// The journal as its records have built it so far.
struct JournalSoFar {
    // Read from the header; it decides whether destination records are known.
    std::uint32_t version = 0;
    // Replaced by each later description, so the last one read describes the whole recording.
    JournalDescription description;
    bool described = false;
    // Collects the samples and destination as records are taken.
    JournalReadResult result;

    // Takes one record in; what is wrong with it when it does not fit.
    std::optional<std::string> take(const FramedRecord& record);
};

std::optional<std::string> JournalSoFar::take(const FramedRecord& record) {
    const auto payload = record.payload;
    if (record.type == Description) {
        JournalDescription next;
        // A description may come at any point; readJournal uses whichever one was read last.
        if (!readDescription(payload, next)) {
            return "a description there does not have its layout";
        }
        if (const auto wrong = descriptionProblem(next)) {
            return "a description there is damaged: " + *wrong;
        }
        description = std::move(next);
        described = true;
        return std::nullopt;
    }
    if (record.type == Sample) {
        std::uint32_t index = 0;
        ChannelValues values = kNoReadings;
        const std::size_t count = result.recording.samples.size();
        // The exact payload size is checked before reading, so a sample with extra or missing
        // bytes counts as damage.
        if (payload.size() != kSamplePayload || !readSample(payload, index, values)) {
            return "a sample there does not have its layout";
        }
        if (!described) {
            return "a sample there comes before any description";
        }
        // A gap or a repeated index stops the reading here; the samples before it are kept.
        if (index != count) {
            return "the sample there is numbered " + std::to_string(index) + " where sample " +
                   std::to_string(count) + " belongs";
        }
        if (count >= static_cast<std::size_t>(kMostRecordedSamples)) {
            return "a recording holds no more than " + std::to_string(kMostRecordedSamples) +
                   " samples";
        }
        result.recording.samples.push_back(values);
        return std::nullopt;
    }
    // Version 1 journals have no destination records, so there a type-3 record falls through to
    // the unknown-type refusal.
    if (record.type == Destination && version > kJournalFirstVersion) {
        // A destination is taken only once and only before the first sample.
        if (!result.recording.samples.empty() || !result.destination.empty()) {
            return "a destination there comes after the recording began";
        }
        if (!readDestination(payload, result.destination)) {
            return "a destination there does not have its layout";
        }
        return std::nullopt;
    }
    return "a record there is of unknown type " + std::to_string(record.type);
}

} // namespace

JournalReadResult readJournal(std::span<const std::uint8_t> bytes) {
    JournalSoFar journal;
    if (auto refusal = headerRefusal(bytes, journal.version)) {
        return std::move(*refusal);
    }
    JournalReadResult& result = journal.result;
    // Read on to the first record that is cut short, damaged or out of place: what lies
    // before it is the recording.
    for (std::size_t pos = kHeaderLength; pos < bytes.size();) {
        const auto record = recordAt(bytes, pos);
        std::optional<std::string> damage;
        if (const auto* cut = std::get_if<std::string>(&record)) {
            damage = *cut;
        } else {
            damage = journal.take(std::get<FramedRecord>(record));
        }
        if (damage) {
            result.dropped.push_back(droppedFrom(pos, bytes.size(), *damage));
            break;
        }
        // Reached only when record holds a FramedRecord, since a string result always ends the
        // loop above.
        pos += std::get<FramedRecord>(record).length;
    }
    // Without a sample the result is an Empty failure; the dropped sentences go both into its
    // reason and into its dropped list.
    if (result.recording.samples.empty()) {
        std::string refusal = "It holds no whole sample.";
        for (const std::string& sentence : result.dropped) {
            refusal += " " + sentence;
        }
        JournalReadResult empty = refused(FailureKind::Empty, refusal);
        empty.dropped = std::move(result.dropped);
        return empty;
    }
    // A recording with samples always had a description first, so these fields come from a real
    // record.
    result.recording.start = recordingStartAt(journal.description.startTime);
    result.recording.sampleRate = journal.description.sampleRate;
    result.recording.units = journal.description.units;
    result.recording.yAxis = journal.description.yAxis;
    return std::move(result);
}

JournalReadResult readJournal(const fs::path& path) {
    // The read is capped at kLargestJournal; a larger file reports TooLarge with its size.
    const FileRead read = readRegularFile(path, kLargestJournal);
    if (read.status.is(FailureKind::NotRegularFile)) {
        return refused(FailureKind::NotRegularFile, "It is not a regular file.");
    }
    if (read.status.is(FailureKind::TooLarge)) {
        return refused(FailureKind::TooLarge,
                       "It is " + bytesText(read.size) + " long, far more than any journal.");
    }
    // Any other read failure keeps its own failure kind.
    if (!read.ok()) {
        return refused(read.status.failure().kind(),
                       "It could not be read: " + fileErrorCause(read.error) + ".");
    }
    // The same bytes viewed as unsigned for the span reader.
    const auto* data = reinterpret_cast<const std::uint8_t*>(read.bytes.data());
    return readJournal(std::span(data, read.bytes.size()));
}

// ---- Ownership

bool journalInUse(const fs::path& path) {
    // True only when the claim reports InUse; a claim that fails to open counts as not in use.
    LockedFile probe;
    const Result<LockedFile::Claim> claimed = probe.claim(path);
    return claimed && claimed.value() == LockedFile::Claim::InUse;
}

std::vector<fs::path> journalFiles(const fs::path& folder) {
    std::vector<fs::path> journals;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // Compared in the path's native string type so the test works on either system.
    const fs::path::string_type extension = fs::path(kJournalExtension).native();
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& path = it->path();
        const fs::path::string_type name = path.filename().native();
        std::error_code statusError;
        // A name must be longer than the extension alone; symlink_status does not follow links,
        // and a status error makes is_regular_file false.
        if (name.size() > extension.size() && name.ends_with(extension) &&
            fs::is_regular_file(fs::symlink_status(path, statusError))) {
            journals.push_back(path);
        }
    }
    // Sorted so the list comes in the same order on every call, whatever order the folder gives.
    std::sort(journals.begin(), journals.end());
    return journals;
}

std::vector<fs::path> interruptedJournals(const fs::path& folder) {
    std::vector<fs::path> journals = journalFiles(folder);
    // Keeps only journals that can be claimed as Locked: those held by a writer or recovery, not
    // regular, or not openable are left out.
    std::erase_if(journals, [](const fs::path& path) {
        LockedFile probe;
        const Result<LockedFile::Claim> claimed = probe.claim(path);
        return !claimed || claimed.value() != LockedFile::Claim::Locked;
    });
    return journals;
}

Status JournalClaim::claim(const fs::path& path) {
    const Result<LockedFile::Claim> claimed = file_.claim(path);
    if (!claimed) {
        return Status::failure("It could not be opened: " + claimed.reason() + ".");
    }
    // Only Locked leaves the journal claimed; the others report why not.
    switch (claimed.value()) {
    case LockedFile::Claim::Locked:
        return Status::success();
    case LockedFile::Claim::InUse:
        return Status::failure(FailureKind::InUse,
                               "Its writer, or another recovery, still holds it.");
    case LockedFile::Claim::NotRegular:
        break;
    }
    return Status::failure(FailureKind::NotRegularFile, "It is not a regular file.");
}

JournalReadResult JournalClaim::read() const {
    if (!file_.isOpen()) {
        // Reading needs a claim held first through claim().
        return refused(FailureKind::Other, "It is not claimed.");
    }
    return readJournal(file_.path());
}

Status JournalClaim::remove() {
    if (!file_.isOpen()) {
        return Status::failure("No journal is claimed.");
    }
    // Path and error are taken before the file is closed.
    const fs::path path = file_.path();
    const bool removed = file_.removeFile();
    const int error = file_.error();
    file_.close();
    if (!removed) {
        return Status::failure("Could not remove the recovered journal " + quoted(path) + ": " +
                               fileErrorCause(error) + ".");
    }
    return Status::success();
}

fs::path recoveredFileName(const Recording& recording) {
    // The name comes from the recording's start; when that gives no name, the fixed fallback name
    // is used.
    const std::string name = defaultSaveName(recording.start.seconds);
    return withDefaultExtension(fs::path(name.empty() ? kUnnamedRecording : name));
}

} // namespace quelm
