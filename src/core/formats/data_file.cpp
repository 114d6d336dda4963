/*
 * Encodes a recording as the binary data file and reads one back, with every number little-endian.
 * The layout is: a counted signature text; the sample count as i32; one f32 per sample for each of
 * kDataFileChannels; the temperature flag and velocity index bytes; six i32 start fields; the
 * rate; the velocity factor; two counted unit texts; and the Y gain and offset. Reading goes field
 * by field through ByteReader, which names the field where the bytes ran out, and checks counts,
 * text lengths and times. The path readers load the file through readRegularFile with a size
 * limit.
 */
#include "core/formats/data_file.h"

#include "core/common/file_error_text.h"
#include "core/common/little_endian_writer.h"
#include "core/storage/regular_file_read.h"

#include <bit>
#include <cctype>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace quelm {

namespace {

// f32 reads and writes copy the float's bits, so the build must use 4-byte IEEE floats for its
// files to match.
static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559,
              "the data file stores IEEE 754 single-precision values");

// Counted texts: a length byte below 0xFF, or 0xFF and a longer form.
constexpr std::uint8_t kLongerLength = 0xFF;
// In the 2-byte length form, 0xFFFE after 0xFF marks a UTF-16 text and 0xFFFF announces a 4-byte
// length, so neither can be a plain length.
constexpr std::uint16_t kWideMark = 0xFFFE;
constexpr std::uint16_t kLongestLength = 0xFFFF;
// 0xFF itself starts the longer form, so one byte holds lengths 0 to 254 and the 2-byte form holds
// 255 to 0xFFFD.
constexpr std::size_t kShortTextLimit = 0xFF;    // below: one length byte
constexpr std::size_t kMiddleTextLimit = 0xFFFE; // below: 0xFF and 2 bytes
// Stands for a UTF-16 character that the 8-bit texts cannot hold.
constexpr char kUnmappable = '?';
// UTF-16 code units below this become the char of the same value.
constexpr std::uint16_t kEightBitLimit = 0x100;

// Far beyond any file the writer makes (6000 samples are 120000 bytes).
constexpr std::uintmax_t kLargestDataFile = std::uintmax_t{16} * 1024 * 1024;

constexpr const char* kSampleField = "samples";

// Adds the counted-text form to the little-endian writer. Texts are always written 8-bit, never
// with the wide mark.
class ByteWriter : public LittleEndianWriter {
public:
    // The shortest of the three length forms, then the 8-bit characters.
    void text(const std::string& value) {
        const std::size_t length = value.size();
        // Length 10 is the byte 0x0A; length 300 is FF 2C 01; length 70000 is FF FF FF followed by
        // a 4-byte length.
        if (length < kShortTextLimit) {
            u8(static_cast<std::uint8_t>(length));
        } else if (length < kMiddleTextLimit) {
            u8(kLongerLength);
            u16(static_cast<std::uint16_t>(length));
        } else {
            u8(kLongerLength);
            u16(kLongestLength);
            u32(static_cast<std::uint32_t>(length));
        }
        bytes_.insert(bytes_.end(), value.begin(), value.end());
    }
};

// Reads from a span; a read that does not fit records where the file ended.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool u8(std::uint8_t& value, const char* field) {
        if (!need(1, field)) {
            return false;
        }
        value = bytes_[pos_++];
        return true;
    }
    bool u16(std::uint16_t& value, const char* field) {
        if (!need(2, field)) {
            return false;
        }
        // The low byte comes first, so 34 12 reads as 0x1234.
        value = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    bool u32(std::uint32_t& value, const char* field) {
        if (!need(4, field)) {
            return false;
        }
        value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
        }
        pos_ += 4;
        return true;
    }
    bool i32(std::int32_t& value, const char* field) {
        std::uint32_t raw = 0;
        if (!u32(raw, field)) {
            return false;
        }
        value = static_cast<std::int32_t>(raw);
        return true;
    }
    bool f32(float& value, const char* field) {
        std::uint32_t raw = 0;
        if (!u32(raw, field)) {
            return false;
        }
        value = std::bit_cast<float>(raw);
        return true;
    }

    // A counted text's length and whether its characters are 2-byte UTF-16LE.
    bool textLength(std::uint32_t& length, bool& wide, const char* field) {
        wide = false;
        if (!plainLength(length, field, true, wide)) {
            return false;
        }
        // After FF FE FF, the real length follows in any of the three forms, with the wide mark no
        // longer allowed. FF FE FF 03 is a wide text of 3 characters, taking 6 bytes.
        if (wide) {
            bool again = false;
            return plainLength(length, field, false, again);
        }
        return true;
    }

    // Whether the characters of a counted text whose length was read are all there.
    bool textFits(std::uint32_t length, bool wide, const char* field) {
        // Wide characters take 2 bytes each; widening to 64 bits keeps length × 2 from
        // overflowing.
        return need(wide ? std::uint64_t{length} * 2 : length, field);
    }

    // The characters of a counted text whose length was read.
    bool textBody(std::uint32_t length, bool wide, std::string& value, const char* field) {
        const std::uint64_t size = wide ? std::uint64_t{length} * 2 : length;
        if (!need(size, field)) {
            return false;
        }
        value.clear();
        // reserve comes after need, so a claimed length can only reserve what the remaining bytes
        // could hold.
        value.reserve(length);
        for (std::uint32_t i = 0; i < length; ++i) {
            if (wide) {
                const auto unit =
                    static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
                pos_ += 2;
                // A code unit below 0x100 becomes that char (0x00E9 gives 0xE9); any other, such
                // as 0x20AC, becomes '?'.
                value.push_back(unit < kEightBitLimit ? static_cast<char>(unit) : kUnmappable);
            } else {
                value.push_back(static_cast<char>(bytes_[pos_++]));
            }
        }
        return true;
    }

    std::size_t position() const { return pos_; }
    const char* failedField() const { return failedField_; }

private:
    bool need(std::uint64_t count, const char* field) {
        // pos_ never passes the span's end, so size - pos_ cannot wrap, and comparing against it
        // avoids overflowing pos_ + count. The field of the first read that did not fit is kept
        // for the message.
        if (count > bytes_.size() - pos_) {
            failedField_ = field;
            return false;
        }
        return true;
    }

    // One of the three length forms; the wide mark only where it may stand.
    bool plainLength(std::uint32_t& length, const char* field, bool wideAllowed, bool& wide) {
        std::uint8_t first = 0;
        if (!u8(first, field)) {
            return false;
        }
        if (first != kLongerLength) {
            length = first;
            return true;
        }
        std::uint16_t middle = 0;
        if (!u16(middle, field)) {
            return false;
        }
        if (wideAllowed && middle == kWideMark) {
            wide = true;
            return true;
        }
        if (middle != kLongestLength) {
            length = middle;
            return true;
        }
        // Only FF FF FF is left here, and a 4-byte length follows it.
        return u32(length, field);
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    const char* failedField_ = "";
};

// The byte named is the file's size, where the bytes ran out, together with the field that needed
// more.
Failure endsEarly(const ByteReader& reader, std::size_t fileSize) {
    return Status::failure("The file ends early, at byte " + std::to_string(fileSize) +
                           ", in the " + reader.failedField() + ".");
}

// A file whose fields hold what no recording holds: "Invalid Format!" and the phrase that
// says what, as a sentence.
Failure damaged(const std::string& phrase) {
    // The first letter is capitalised and a period added, so "x is wrong" becomes the message, a
    // space and "X is wrong.".
    std::string sentence = phrase;
    if (!sentence.empty()) {
        sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    }
    return Status::failure(std::string(kInvalidFormatMessage) + " " + sentence + ".");
}

// Reads a unit text, refusing one longer than any unit.
Status readUnitText(ByteReader& in, std::size_t fileSize, std::string& value, const char* field) {
    const std::size_t at = in.position();
    std::uint32_t length = 0;
    bool wide = false;
    // Whether the characters fit is checked before the length limit, so a text cut off by the
    // file's end is reported as ending early.
    if (!in.textLength(length, wide, field) || !in.textFits(length, wide, field)) {
        return endsEarly(in, fileSize);
    }
    // A longer text is refused before its characters are read. The message gives the byte where
    // the text's length begins.
    if (length > kLongestUnitText) {
        return Status::failure(std::string(kInvalidFormatMessage) + " The " + field + " at byte " +
                               std::to_string(at) + " claims " + std::to_string(length) +
                               " characters; a unit text holds at most " +
                               std::to_string(kLongestUnitText) + ".");
    }
    if (!in.textBody(length, wide, value, field)) {
        return endsEarly(in, fileSize);
    }
    return Status::success();
}

} // namespace

std::vector<std::uint8_t> encodeDataFile(const Recording& recording) {
    // Fields are written in the order readDataFile reads them, and the start is written as its
    // calendar parts.
    ByteWriter out;
    out.text(kDataFileSignature);
    out.i32(static_cast<std::int32_t>(recording.samples.size()));
    for (const ChannelValues& sample : recording.samples) {
        for (const Channel channel : kDataFileChannels) {
            out.f32(sample[channel]);
        }
    }
    out.u8(recording.units.tempInF);
    out.u8(recording.units.velocityUnitIndex);
    const StartTimeParts& start = recording.start.parts;
    for (const std::int32_t part :
         {start.year, start.month, start.day, start.hour, start.minute, start.second}) {
        out.i32(part);
    }
    out.i32(recording.sampleRate);
    out.f32(recording.units.velocityFactor);
    out.text(recording.units.tempUnitText);
    out.text(recording.units.velocityUnitText);
    out.i32(recording.yAxis.yGain);
    out.i32(recording.yAxis.yOffset);
    return out.take();
}

namespace {

// Reads the signature: Invalid Format! for another one, or where the bytes end before it does.
Status readSignature(ByteReader& in, std::size_t fileSize) {
    // A signature of any other length is refused without reading its characters.
    std::uint32_t signatureLength = 0;
    bool wide = false;
    if (!in.textLength(signatureLength, wide, "signature")) {
        return endsEarly(in, fileSize);
    }
    std::string signature;
    // A wide text is narrowed by textBody, so the signature stored as UTF-16 is accepted as well.
    if (signatureLength == std::strlen(kDataFileSignature)) {
        if (!in.textBody(signatureLength, wide, signature, "signature")) {
            return endsEarly(in, fileSize);
        }
    }
    if (signature != kDataFileSignature) {
        return Status::failure(kInvalidFormatMessage);
    }
    return Status::success();
}

} // namespace

bool startsWithDataFileSignature(std::span<const std::uint8_t> bytes) {
    // The same signature check as readDataFile, with its reason dropped.
    ByteReader in(bytes);
    return readSignature(in, bytes.size()).ok();
}

Result<Recording> readDataFile(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes);
    if (Status signature = readSignature(in, bytes.size()); !signature) {
        return signature.failure();
    }

    std::int32_t count = 0;
    if (!in.i32(count, "sample count")) {
        return endsEarly(in, bytes.size());
    }
    // The count is checked before resize, so a damaged count cannot cause a large allocation;
    // negative counts are refused too.
    if (count < 0 || count > kMostStoredSamples) {
        return Status::failure(std::string(kInvalidFormatMessage) + " The file claims " +
                               std::to_string(count) + " samples; a recording holds 0 to " +
                               std::to_string(kMostStoredSamples) + ".");
    }
    Recording recording;
    // Channels outside kDataFileChannels are not in the file, so they keep kNoReadings.
    recording.samples.resize(static_cast<std::size_t>(count), kNoReadings);
    for (ChannelValues& sample : recording.samples) {
        for (const Channel channel : kDataFileChannels) {
            if (!in.f32(sample[channel], kSampleField)) {
                return endsEarly(in, bytes.size());
            }
        }
    }

    DisplayUnitState& units = recording.units;
    StartTimeParts start;
    // && stops at the first missing field, so failedField names that one.
    const bool complete =
        in.u8(units.tempInF, "temperature unit flag") &&
        in.u8(units.velocityUnitIndex, "velocity unit index") && in.i32(start.year, "start year") &&
        in.i32(start.month, "start month") && in.i32(start.day, "start day") &&
        in.i32(start.hour, "start hour") && in.i32(start.minute, "start minute") &&
        in.i32(start.second, "start second") && in.i32(recording.sampleRate, "sampling interval") &&
        in.f32(units.velocityFactor, "velocity factor");
    if (!complete) {
        return endsEarly(in, bytes.size());
    }
    // The start is converted here but judged only after every field is read, so a file that also
    // ends early reports that instead.
    recording.start = recordingStartOfParts(start);
    for (const auto& [text, field] : {std::pair{&units.tempUnitText, "temperature unit text"},
                                      std::pair{&units.velocityUnitText, "velocity unit text"}}) {
        if (Status read = readUnitText(in, bytes.size(), *text, field); !read) {
            return read.failure();
        }
    }
    if (!in.i32(recording.yAxis.yGain, "Y gain") || !in.i32(recording.yAxis.yOffset, "Y offset")) {
        return endsEarly(in, bytes.size());
    }
    // Times that cannot date the samples would be shown as another year, as a date that
    // is none, or as one moment for every sample. A recording without samples has no
    // times but its start: Save writes the start and the rate 0 for a store that never ran.
    std::optional<std::string> wrong =
        count > 0 ? startPartsProblem(start) : startCalendarProblem(start);
    if (!wrong && count > 0) {
        wrong = sampleRateProblem(recording.sampleRate);
    }
    if (wrong) {
        return damaged(*wrong);
    }
    return recording;
}

namespace {

enum class ContentsFault { AsTheyAre, NamingThePath };

Result<Recording> readDataFileAt(const std::filesystem::path& path, ContentsFault told) {
    const FileRead file = readRegularFile(path, kLargestDataFile);
    // The too-large case is handled apart so the size can be named; it keeps
    // FailureKind::TooLarge.
    if (file.status.is(FailureKind::TooLarge)) {
        return Status::failure(FailureKind::TooLarge, "Not a data file: " + pathText(path) +
                                                          " holds " + std::to_string(file.size) +
                                                          " bytes, far more than any recording.");
    }
    if (!file.ok()) {
        // Open failures keep their kind and always name the path.
        return Status::failure(file.status.failure().kind(),
                               "Cannot open " + pathText(path) + ": " + file.status.reason() + ".");
    }
    // The bytes are viewed as unsigned without a copy.
    Result<Recording> read = readDataFile(
        std::span(reinterpret_cast<const std::uint8_t*>(file.bytes.data()), file.bytes.size()));
    // Only reasons about the contents get the path prefix, and only when asked; readDataFile(path)
    // returns them as they are.
    if (!read && told == ContentsFault::NamingThePath) {
        return Status::failure(pathText(path) + ": " + read.reason());
    }
    return read;
}

} // namespace

Result<Recording> readDataFile(const std::filesystem::path& path) {
    return readDataFileAt(path, ContentsFault::AsTheyAre);
}

Result<Recording> readDataFileNamingIt(const std::filesystem::path& path) {
    return readDataFileAt(path, ContentsFault::NamingThePath);
}

} // namespace quelm
