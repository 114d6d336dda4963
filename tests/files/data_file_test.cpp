/*
 * Tests encodeDataFile and readDataFile on a binary recording layout: signature, sample count,
 * five floats per sample, unit flags, six start fields, sampling interval, velocity factor, two
 * length-prefixed unit texts, then Y gain and offset. Written files are compared byte for byte
 * with hand-built tables, and round trips check that reading gives back the recording. Cut,
 * damaged or oversized input must fail with a reason that names the byte and the field. Path reads
 * must refuse folders, devices and pipes without blocking. The fixture sets the UTC zone before
 * each test because the start is stored as local calendar fields.
 */
#include "core/formats/data_file.h"

#include "support/temp_dir.h"
#include "support/utc_time_zone.h"
#include "support/windows_skips.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <future>

#ifndef _WIN32
#include "support/name_swapping_with_fifo.h"

#include <sys/stat.h>
#endif

namespace quelm::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// 2026-12-06 15:45:10 UTC.
constexpr std::int64_t kStart = 1796571910;

// Builds expected files from parts. The left operand is taken by value, so each use extends a
// copy.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Only the characters, with no length prefix, so tests can append raw text.
Bytes ascii(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// The base recording that most tests start from and then change: start at kStart, interval 2,
// Celsius and metres per second, factor 1, gain 10, offset 0.
Recording celsiusMetres(std::vector<ChannelValues> samples) {
    Recording r;
    r.samples = std::move(samples);
    r.start = recordingStartAt(kStart);
    r.sampleRate = 2;
    r.units = {.tempInF = 0,
               .tempUnitText = "C",
               .velocityUnitIndex = MetresPerSecond,
               .velocityUnitText = "m/s",
               .velocityFactor = 1.0f};
    r.yAxis = {.yGain = 10, .yOffset = 0};
    return r;
}

// The part after the samples, for 2026-12-06 15:45:10 at 2 s, "C" and "m/s", gain 10, offset 0.
const Bytes kCelsiusTail = {
    0x00, 0x00,                                     // Celsius, m/s
    0xEA, 0x07, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, // 2026, 12
    0x06, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00, // 6, 15
    0x2D, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, // 45, 10
    0x02, 0x00, 0x00, 0x00,                         // every 2 s
    0x00, 0x00, 0x80, 0x3F,                         // factor 1.0
    0x01, 'C',  0x03, 'm',  '/',  's',              // unit texts
    0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // gain 10, offset 0
};
const Bytes kSignature = {0x06, 'V', 'E', 'L', 'K', 'O', 'R'};

// Reads from memory; the path overload is tested further down.
Result<Recording> read(const Bytes& bytes) {
    return readDataFile(std::span<const std::uint8_t>(bytes));
}

class DataFileTest : public ::testing::Test {
protected:
    // A test that changes the zone still starts the next test in UTC, because SetUp runs again.
    void SetUp() override { useUtcTimeZone(); }
};

TEST_F(DataFileTest, EmptyRecordingIsFiftyNineBytesAndReadsBack) {
    // 7 signature bytes, 4 count bytes and the 48 tail bytes make the 59 bytes checked below.
    const Bytes expected = kSignature + Bytes{0x00, 0x00, 0x00, 0x00} + kCelsiusTail;
    const Bytes written = encodeDataFile(celsiusMetres({}));
    EXPECT_EQ(written, expected);
    EXPECT_EQ(written.size(), 59u);

    const Result<Recording> record = read(written);
    ASSERT_TRUE(record.ok()) << record.reason();
    EXPECT_EQ(record->sampleCount(), 0);
    EXPECT_EQ(record->start.parts, (StartTimeParts{2026, 12, 6, 15, 45, 10}));
    EXPECT_EQ(record->start.seconds, kStart);
    EXPECT_EQ(record->sampleRate, 2);
    EXPECT_EQ(record->units.tempUnitText, "C");
    EXPECT_EQ(record->units.velocityUnitText, "m/s");
    EXPECT_EQ(record->units.velocityFactor, 1.0f);
    EXPECT_EQ(record->yAxis, (YAxis{10, 0}));
}

TEST_F(DataFileTest, ThreeSamplesInFahrenheitAndFeetPerMinute) {
    Recording r = celsiusMetres({{21.5f, 24.75f, 1.237f, 12.34f, 0.5f},
                                 {kNoData, kNoData, 3.0f, 123.4f, 2.0f},
                                 {22.25f, kIrOverRange, 1.0f, 12.34f, 0.5f}});
    r.units = {.tempInF = 1,
               .tempUnitText = "F",
               .velocityUnitIndex = FeetPerMinute,
               .velocityUnitText = "ft/min",
               .velocityFactor = 196.87f};
    r.yAxis = {.yGain = 100, .yOffset = -2};
    r.sampleRate = 1;

    const Bytes expected =
        {
            0x06, 'V',  'E',  'L',  'K',  'O',  'R', // signature
            0x03, 0x00, 0x00, 0x00,                  // N = 3
            0x00, 0x00, 0xAC, 0x41,                  // 21.5
            0x00, 0x00, 0xC6, 0x41,                  // 24.75
            0x04, 0x56, 0x9E, 0x3F,                  // 1.237
            0xA4, 0x70, 0x45, 0x41,                  // 12.34
            0x00, 0x00, 0x00, 0x3F,                  // 0.5
            0x00, 0xA0, 0x0C, 0xC6,                  // -9000
            0x00, 0xA0, 0x0C, 0xC6,                  // -9000
            0x00, 0x00, 0x40, 0x40,                  // 3.0
            0xCD, 0xCC, 0xF6, 0x42,                  // 123.4
            0x00, 0x00, 0x00, 0x40,                  // 2.0
            0x00, 0x00, 0xB2, 0x41,                  // 22.25
            0x00, 0x00, 0xFF, 0x43,                  // 510
            0x00, 0x00, 0x80, 0x3F,                  // 1.0
            0xA4, 0x70, 0x45, 0x41,                  // 12.34
            0x00, 0x00, 0x00, 0x3F,                  // 0.5
            0x01, 0x01,                              // Fahrenheit, ft/min
            0xEA, 0x07, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x06, 0x00,
            0x00, 0x00, 0x0F, 0x00, 0x00, 0x00, 0x2D, 0x00, 0x00, 0x00,
            0x0A, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, // every second
            0xB8, 0xDE, 0x44, 0x43,                         // 196.87
            0x01, 'F',                                      // temperature unit text
            0x06, 'f',  't',  '/',  'm',  'i',  'n',        // velocity unit text
            0x64, 0x00, 0x00, 0x00,                         // gain 100
            0xFE, 0xFF, 0xFF, 0xFF,                         // offset -2
        };
    const Bytes written = encodeDataFile(r);
    EXPECT_EQ(written, expected);
    // A file with no samples and empty unit texts is 55 bytes. Each sample adds 20 bytes for its
    // five floats, and the texts add 1 byte for F and 6 for ft/min, since each still fits a
    // one-byte length.
    EXPECT_EQ(written.size(), 55u + 20 * 3 + 1 + 6);

    const Result<Recording> record = read(written);
    ASSERT_TRUE(record.ok()) << record.reason();
    // The kNoData and kIrOverRange markers must come back exactly, along with the measured values.
    EXPECT_EQ(record->samples, r.samples);
    EXPECT_EQ(record->units, r.units);
    EXPECT_EQ(record->start, r.start);
    EXPECT_EQ(record->sampleRate, 1);
    EXPECT_EQ(record->yAxis, (YAxis{100, -2}));
}

TEST_F(DataFileTest, NoUnitSeenYetGivesEmptyTextsAndIndexTen) {
    Recording r = celsiusMetres({});
    // A default DisplayUnitState still writes a velocity index of 10 and two zero-length texts,
    // which gives the smallest file, 55 bytes.
    r.units = DisplayUnitState{};
    const Bytes written = encodeDataFile(r);
    ASSERT_EQ(written.size(), 55u);
    // With no samples, the 7 signature bytes and 4 count bytes put the temperature flag at 11 and
    // the velocity index at 12. After 32 bytes of start fields, interval and factor, the two text
    // lengths sit at 45 and 46.
    EXPECT_EQ(written[12], 10); // velocity unit index
    EXPECT_EQ(written[45], 0);  // empty temperature unit text
    EXPECT_EQ(written[46], 0);  // empty velocity unit text
}

TEST_F(DataFileTest, LongTextsTakeTheShortestLengthFormAndReadBackUpToTheUnitLimit) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    // The lengths straddle the points where the prefix grows from one byte to three and then to
    // seven. 70000 is also beyond what the reader accepts for a unit text.
    const Case cases[] = {
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {256, {0xFF, 0x00, 0x01}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        Recording r = celsiusMetres({});
        r.units.velocityUnitText = std::string(c.length, 'k');
        const Bytes written = encodeDataFile(r);
        // From the 59-byte base, take away the 3 characters of m/s and its one-byte prefix, then
        // add the new text and its prefix. For 255 that gives 59 - 3 + 255 + 3 - 1 = 313.
        ASSERT_EQ(written.size(), 59u - 3 + c.length + c.prefix.size() - 1) << c.length;
        // The velocity text's prefix starts at 47, after the length byte and the character of the
        // temperature text C at 45 and 46.
        EXPECT_EQ(
            Bytes(written.begin() + 47, written.begin() + 47 + static_cast<long>(c.prefix.size())),
            c.prefix)
            << c.length;
        const Result<Recording> record = read(written);
        // Texts up to kLongestUnitText must read back whole, and the gain after them must still be
        // found, which shows the prefix was skipped correctly.
        if (c.length <= kLongestUnitText) {
            ASSERT_TRUE(record.ok()) << c.length << ": " << record.reason();
            EXPECT_EQ(record->units.velocityUnitText, r.units.velocityUnitText);
            EXPECT_EQ(record->yAxis.yGain, 10);
        } else {
            // Longer than any unit: a damaged or hostile file, refused before its text is read.
            EXPECT_FALSE(record.ok()) << c.length;
            // The reason gives the byte where the text's prefix starts and the length it claims.
            EXPECT_EQ(record.reason(), "Invalid Format! The velocity unit text at byte 47 claims " +
                                           std::to_string(c.length) +
                                           " characters; a unit text holds at most 255.");
        }
    }
}

TEST_F(DataFileTest, ReaderAcceptsEveryLengthFormAndWideTexts) {
    // The head stops just before the temperature unit text. It holds the signature, a zero count,
    // and the first 34 tail bytes: 2 flag bytes, 24 start bytes, 4 interval bytes and 4 factor
    // bytes.
    const Bytes head = kSignature + Bytes{0x00, 0x00, 0x00, 0x00} +
                       Bytes(kCelsiusTail.begin(), kCelsiusTail.begin() + 34);
    // The velocity text and the gain and offset follow, so each case changes only the temperature
    // text.
    const Bytes tail = {0x03, 'm', '/', 's', 0x0A, 0, 0, 0, 0, 0, 0, 0};
    struct Case {
        const char* name;
        Bytes text;
        std::string expected;
    };
    // Besides one-, two- and four-byte lengths, the wide cases store each character in two bytes,
    // low byte first, with their own length forms; the wide length counts characters, not bytes.
    const Case cases[] = {
        {"one byte", {0x01, 'C'}, "C"},
        {"two bytes", {0xFF, 0x01, 0x00, 'C'}, "C"},
        {"four bytes", {0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 'C'}, "C"},
        {"wide", {0xFF, 0xFE, 0xFF, 0x01, 'C', 0x00}, "C"},
        {"wide, two-byte length", {0xFF, 0xFE, 0xFF, 0xFF, 0x02, 0x00, 'd', 0x00, 'C', 0x00}, "dC"},
        {"wide, four-byte length",
         {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 'F', 0x00},
         "F"},
        // Latin-1 characters keep their code; others cannot be held in 8 bits.
        {"wide, beyond 8 bits",
         {0xFF, 0xFE, 0xFF, 0x03, 0xB0, 0x00, 'C', 0x00, 0xAC, 0x20},
         "\xB0"
         "C?"},
        {"empty wide", {0xFF, 0xFE, 0xFF, 0x00}, ""},
    };
    for (const Case& c : cases) {
        const Result<Recording> record = read(head + c.text + tail);
        ASSERT_TRUE(record.ok()) << c.name << ": " << record.reason();
        EXPECT_EQ(record->units.tempUnitText, c.expected) << c.name;
        EXPECT_EQ(record->units.velocityUnitText, "m/s") << c.name;
        EXPECT_EQ(record->yAxis.yGain, 10) << c.name;
    }
}

// Byte offsets where each field of a 3-sample file in "C" and "m/s" starts.
struct FieldSpan {
    std::size_t start;
    const char* field;
};
// Three samples of 20 bytes fill bytes 11 to 70. C is at 105 and m/s at 107, and gain and offset
// end the file at 119.
const FieldSpan kThreeSampleFields[] = {
    {0, "signature"},
    {7, "sample count"},
    {11, "samples"},
    {71, "temperature unit flag"},
    {72, "velocity unit index"},
    {73, "start year"},
    {77, "start month"},
    {81, "start day"},
    {85, "start hour"},
    {89, "start minute"},
    {93, "start second"},
    {97, "sampling interval"},
    {101, "velocity factor"},
    {105, "temperature unit text"},
    {107, "velocity unit text"},
    {111, "Y gain"},
    {115, "Y offset"},
};

// Three samples without markers, used wherever a file with the fixed 119-byte layout is needed.
Bytes threeSampleFile() {
    return encodeDataFile(celsiusMetres({{21.5f, 24.75f, 1.237f, 12.34f, 0.5f},
                                         {22.0f, 25.0f, 1.5f, 13.0f, 0.6f},
                                         {22.5f, 25.5f, 1.75f, 14.0f, 0.7f}}));
}

// The three-sample file with its start fields and sampling interval replaced.
Bytes withStartAndRate(const StartTimeParts& parts, std::int32_t rate) {
    Bytes file = threeSampleFile();
    // Byte 73 starts the year. Seven 32-bit fields in a row, the six start fields and then the
    // interval, are rewritten with the lowest byte first.
    std::size_t at = 73;
    for (const std::int32_t field :
         {parts.year, parts.month, parts.day, parts.hour, parts.minute, parts.second, rate}) {
        for (int i = 0; i < 4; ++i) {
            // Going through uint32_t makes the shift work on the two's-complement bits, so an
            // offset of -2 comes out as four bytes FE FF FF FF.
            file[at++] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(field) >> (8 * i));
        }
    }
    return file;
}

// The stored local calendar fields are what a rewritten file holds.
TEST_F(DataFileTest, StoredStartFieldsAreWrittenBackAsTheyWere) {
    // Edge cases: a leap day, the first and last years accepted, the largest accepted rate
    // 2147483, and a second of 60.
    const struct {
        StartTimeParts parts;
        std::int32_t rate;
    } cases[] = {
        {{2026, 12, 6, 15, 45, 10}, 2},
        {{2024, 2, 29, 23, 59, 59}, 1},
        {{2000, 2, 29, 0, 0, 0}, 2147483},
        {{1970, 1, 1, 0, 0, 0}, 60},
        {{3000, 12, 31, 23, 59, 59}, 3600},
        {{2016, 12, 31, 23, 59, 60}, 1}, // a leap second, as the system may tell one
    };
    for (const auto& c : cases) {
        const Bytes file = withStartAndRate(c.parts, c.rate);
        const Result<Recording> record = read(file);
        ASSERT_TRUE(record.ok()) << c.parts.year << ": " << record.reason();
        // The start must match what recordingStartOfParts builds from the same fields. Encoding
        // the result again must give the same bytes, so a second of 60 is written back as 60.
        EXPECT_EQ(record->start, recordingStartOfParts(c.parts)) << c.parts.year;
        EXPECT_EQ(record->sampleRate, c.rate) << c.parts.year;
        EXPECT_EQ(encodeDataFile(record.value()), file) << c.parts.year;
    }
}

// A start that is no date, or that the system would move to another year, and a rate that
// gives every sample one time or times going back, cannot date the samples: the file is
// damaged, whoever reads it.
TEST_F(DataFileTest, AStartOrARateThatCannotDateTheSamplesIsDamage) {
    const std::string none = "Invalid Format! The start ";
    // Years outside 1970 to 3000 are reported as no moment in that range. Impossible fields, such
    // as month 13, 29 February 2026, 31 April, hour 24, minute 60 or second 61, are reported as no
    // date and time. Fields are printed as stored, padded to four characters for the year and two
    // for the rest, so negative and extreme values appear as they are.
    const struct {
        StartTimeParts parts;
        std::int32_t rate;
        std::string reason;
    } cases[] = {
        {{INT_MAX, 1, 1, 0, 0, 0},
         2,
         none + "2147483647-01-01 00:00:00 is no moment from 1970 to 3000."},
        {{1969, 12, 31, 23, 59, 59},
         2,
         none + "1969-12-31 23:59:59 is no moment from 1970 to 3000."},
        {{1900, 6, 1, 0, 0, 0}, 2, none + "1900-06-01 00:00:00 is no moment from 1970 to 3000."},
        {{3001, 1, 1, 0, 0, 0}, 2, none + "3001-01-01 00:00:00 is no moment from 1970 to 3000."},
        {{0, 0, 0, 0, 0, 0}, 2, none + "0000-00-00 00:00:00 is no date and time."},
        {{2026, 13, 32, 0, 0, 0}, 2, none + "2026-13-32 00:00:00 is no date and time."},
        {{2026, 2, 29, 12, 0, 0}, 2, none + "2026-02-29 12:00:00 is no date and time."},
        {{2026, 4, 31, 12, 0, 0}, 2, none + "2026-04-31 12:00:00 is no date and time."},
        {{2026, 12, 6, 24, 0, 0}, 2, none + "2026-12-06 24:00:00 is no date and time."},
        {{2026, 12, 6, 15, 60, 0}, 2, none + "2026-12-06 15:60:00 is no date and time."},
        {{2026, 12, 6, 15, 45, 61}, 2, none + "2026-12-06 15:45:61 is no date and time."},
        {{-1, -2, -3, -4, -5, -6}, 2, none + "-001--2--3 -4:-5:-6 is no date and time."},
        {{INT_MIN, INT_MIN, 1, 0, 0, 0},
         2,
         none + "-2147483648--2147483648-01 00:00:00 is no date and time."},
        {{2026, 12, 6, 15, 45, 10},
         0,
         "Invalid Format! The sample rate of 0 seconds is not from 1 to 2147483."},
        {{2026, 12, 6, 15, 45, 10},
         -5,
         "Invalid Format! The sample rate of -5 seconds is not from 1 to 2147483."},
        {{2026, 12, 6, 15, 45, 10},
         2147484,
         "Invalid Format! The sample rate of 2147484 seconds is not from 1 to 2147483."},
    };
    for (const auto& c : cases) {
        const Result<Recording> record = read(withStartAndRate(c.parts, c.rate));
        EXPECT_FALSE(record.ok()) << c.reason;
        EXPECT_EQ(record.reason(), c.reason);
    }
}

// Saved before any Run, a store without samples has the rate 0 and the clock's zero as its
// start: with no sample to date, the file reads back; in a zone west of Greenwich that
// start is 31 December 1969.
TEST_F(DataFileTest, ARecordingWithoutSamplesNeedsNoRate) {
    for (const char* zone : {"UTC", "EST5EDT"}) {
        // EST5EDT puts the clock's zero in 1969 local time, which would be refused if there were
        // samples.
        useTimeZone(zone);
        Recording neverRun = celsiusMetres({});
        neverRun.start = recordingStartAt(0);
        neverRun.sampleRate = 0;
        const Result<Recording> record = read(encodeDataFile(neverRun));
        ASSERT_TRUE(record.ok()) << zone << ": " << record.reason();
        EXPECT_EQ(record->start, neverRun.start) << zone;
        EXPECT_EQ(record->sampleRate, 0) << zone;
    }
    // Puts this test back in UTC after the zone loop.
    useUtcTimeZone();
}

TEST_F(DataFileTest, FileCutAtAnyByteEndsEarlyThereInTheRightField) {
    const Bytes whole = threeSampleFile();
    ASSERT_EQ(whole.size(), 119u);
    // Every prefix shorter than the whole file fails, including the empty one, and each must name
    // the field it stops in.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const char* field = "";
        // The last span starting at or before the cut wins. A cut at 72 is in the velocity unit
        // index, and a cut at 11 is already in the samples.
        for (const FieldSpan& f : kThreeSampleFields) {
            if (f.start <= length) {
                field = f.field;
            }
        }
        const Result<Recording> cut =
            read(Bytes(whole.begin(), whole.begin() + static_cast<long>(length)));
        EXPECT_FALSE(cut.ok()) << length;
        EXPECT_EQ(cut.reason(), "The file ends early, at byte " + std::to_string(length) +
                                    ", in the " + field + ".");
    }
}

// Half a recording listed as if it were complete would mislead: a file cut short
// gives nothing of what was read before its end.
TEST_F(DataFileTest, AFileCutShortGivesNoRecordingOnlyWhereItEnded) {
    const Bytes whole = threeSampleFile();
    // Cut inside the temperature unit text, with every sample already read.
    const Result<Recording> cut = readDataFile(std::span<const std::uint8_t>(whole.data(), 106));
    EXPECT_FALSE(cut.ok());
    EXPECT_EQ(cut.reason(), "The file ends early, at byte 106, in the temperature unit text.");
}

TEST_F(DataFileTest, DamagedFilesGetTheirAnswer) {
    const Bytes whole = threeSampleFile();
    // Overwrites bytes in a copy of the file and keeps its length.
    const auto withBytes = [&whole](std::size_t at, const Bytes& replacement) {
        Bytes changed = whole;
        std::copy(replacement.begin(), replacement.end(), changed.begin() + static_cast<long>(at));
        return changed;
    };
    // Puts a signature of any length in place of the first seven bytes.
    const auto withSignature = [&whole](const Bytes& signature) {
        return signature + Bytes(whole.begin() + 7, whole.end());
    };
    struct Case {
        const char* name;
        Bytes file;
        std::string reason;
    };
    // A wrong signature gives only Invalid Format!. A count outside 0 to 6000 is refused as a
    // signed 32-bit value before any sample is read. A count in range but larger than the samples
    // present runs out at the end, byte 119. Text lengths that run past the end report the end:
    // 112 after the seven-byte prefix, and 117 for the wide case. Lengths over 255 name the byte
    // where their prefix starts.
    const Case cases[] = {
        {"signature too short", withSignature({5, 'V', 'E', 'L', 'K', 'O'}), "Invalid Format!"},
        {"signature too long", withSignature({7, 'V', 'E', 'L', 'K', 'O', 'R', 'S'}),
         "Invalid Format!"},
        {"signature byte", withBytes(6, {'X'}), "Invalid Format!"},
        {"signature case", withBytes(1, {'v', 'e', 'l', 'k', 'o', 'r'}), "Invalid Format!"},
        {"not a data file at all", ascii("\x89PNG\r\n\x1a\n and more than enough bytes after"),
         "Invalid Format!"},
        {"empty file", {}, "The file ends early, at byte 0, in the signature."},
        {"count -1", withBytes(7, {0xFF, 0xFF, 0xFF, 0xFF}),
         "Invalid Format! The file claims -1 samples; a recording holds 0 to 6000."},
        {"count 6001", withBytes(7, {0x71, 0x17, 0x00, 0x00}),
         "Invalid Format! The file claims 6001 samples; a recording holds 0 to 6000."},
        {"count most negative", withBytes(7, {0x00, 0x00, 0x00, 0x80}),
         "Invalid Format! The file claims -2147483648 samples; a recording holds 0 to 6000."},
        {"count 6000 with 3 samples there", withBytes(7, {0x70, 0x17, 0x00, 0x00}),
         "The file ends early, at byte 119, in the samples."},
        {"text length past the end", withBytes(105, {200}),
         "The file ends early, at byte 119, in the temperature unit text."},
        {"four-byte text length past the end",
         Bytes(whole.begin(), whole.begin() + 105) +
             Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         "The file ends early, at byte 112, in the temperature unit text."},
        {"temperature unit text of 256 characters",
         Bytes(whole.begin(), whole.begin() + 105) + Bytes{0xFF, 0x00, 0x01} + Bytes(256, 'C') +
             Bytes(whole.begin() + 107, whole.end()),
         "Invalid Format! The temperature unit text at byte 105 claims 256 characters; a unit "
         "text holds at most 255."},
        {"wide velocity unit text of 300 characters",
         Bytes(whole.begin(), whole.begin() + 107) + Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01} +
             Bytes(600, 0) + Bytes(whole.begin() + 111, whole.end()),
         "Invalid Format! The velocity unit text at byte 107 claims 300 characters; a unit text "
         "holds at most 255."},
        {"wide text length past the end",
         Bytes(whole.begin(), whole.begin() + 105) +
             Bytes{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'C', 0},
         "The file ends early, at byte 117, in the temperature unit text."},
    };
    for (const Case& c : cases) {
        const Result<Recording> damaged = read(c.file);
        EXPECT_FALSE(damaged.ok()) << c.name;
        EXPECT_EQ(damaged.reason(), c.reason) << c.name;
    }
}

TEST_F(DataFileTest, ReadsFromAPathAndSaysWhyAPathCannotBeRead) {
    TempDir dir;
    const Bytes whole = threeSampleFile();
    const auto file = dir.path() / "three.RavDat";
    {
        std::ofstream out(file, std::ios::binary);
        // Binary mode, so the bytes land on disk unchanged on every platform.
        out.write(reinterpret_cast<const char*>(whole.data()), static_cast<long>(whole.size()));
    }
    const Result<Recording> good = readDataFile(file);
    ASSERT_TRUE(good.ok()) << good.reason();
    EXPECT_EQ(good->sampleCount(), 3);

    const Result<Recording> missing = readDataFile(dir.path() / "none.RavDat");
    EXPECT_FALSE(missing.ok());
    // The reason ends with the system's own text for the failed open.
    EXPECT_EQ(missing.reason(), "Cannot open " + (dir.path() / "none.RavDat").string() +
                                    ": No such file or directory.");

    const Result<Recording> folder = readDataFile(dir.path());
    EXPECT_EQ(folder.reason(),
              "Cannot open " + dir.path().string() + ": it is not a regular file.");

    const auto huge = dir.path() / "huge.RavDat";
    std::ofstream(huge).close();
    // The file is resized to 64 MiB, 67108864 bytes, and the reason quotes that size.
    std::filesystem::resize_file(huge, 64 * 1024 * 1024);
    const Result<Recording> large = readDataFile(huge);
    EXPECT_FALSE(large.ok());
    EXPECT_EQ(large.reason(), "Not a data file: " + huge.string() +
                                  " holds 67108864 bytes, far more than any recording.");
}

TEST_F(DataFileTest, ADeviceIsRefusedWithoutReadingIt) {
#ifdef _WIN32
    // On both platforms the name is the null device, which opens without being a regular file.
    const std::filesystem::path device = "NUL"; // a device under this name in every folder
#else
    const std::filesystem::path device = "/dev/null";
#endif
    const Result<Recording> read = readDataFile(device);
    EXPECT_EQ(read.reason(), "Cannot open " + device.string() + ": it is not a regular file.");
}

TEST_F(DataFileTest, APipeIsRefusedWithoutWaiting) {
#ifdef _WIN32
    GTEST_SKIP() << kWindowsHasNoFifos;
#else
    TempDir dir;
    const auto pipe = dir.path() / "pipe.RavDat";
    // mkfifo returns 0 on success. A blocking open of a FIFO for reading waits for a writer, so a
    // reader that opened first and checked the type afterwards would hang here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const Result<Recording> fifo = readDataFile(pipe);
    EXPECT_FALSE(fifo.ok());
    EXPECT_EQ(fifo.reason(), "Cannot open " + pipe.string() + ": it is not a regular file.");
#endif
}

// The loading window, the command-line tools and the Save round trip all read through here.
TEST_F(DataFileTest, AFileSwappedForAPipeWhileBeingOpenedIsRefusedWithoutWaiting) {
#ifdef _WIN32
    GTEST_SKIP() << kWindowsHasNoFifos;
#else
    TempDir dir;
    const Bytes whole = threeSampleFile();
    const auto name = dir.path() / "swapping.RavDat";
    // The swapping helper is given the three-sample file's content. If it cannot run here, whyNot
    // gives the reason and the test is skipped.
    NameSwappingWithFifo swapping(name, std::string(whole.begin(), whole.end()));
    if (!swapping.whyNot().empty()) {
        GTEST_SKIP() << swapping.whyNot();
    }
    constexpr int kReads = 20000;
    auto reads = std::async(std::launch::async, [&name] {
        std::string unexpected;
        // Stops at the first reason that is not a failed open. A failed open is accepted because a
        // read may meet the name while it is not the regular file.
        for (int i = 0; i < kReads && unexpected.empty(); ++i) {
            const Result<Recording> r = readDataFile(name);
            if (!r.ok() && !r.reason().starts_with("Cannot open ")) {
                unexpected = r.reason();
            }
        }
        return unexpected;
    });
    // Far longer than the reads take; only a read stuck waiting on the pipe outlasts it.
    const bool finished = reads.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
    // Swapping stops first. Waiting readers are then released every 50 ms until the reading thread
    // ends, so a read stuck on the pipe cannot keep the future from finishing.
    swapping.stop();
    while (reads.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        swapping.releaseWaitingReaders();
    }
    EXPECT_TRUE(finished) << "a read waited for a writer on the pipe";
    // An empty string means every read either succeeded or failed only at opening.
    EXPECT_EQ(reads.get(), "");
#endif
}

} // namespace
} // namespace quelm::test
