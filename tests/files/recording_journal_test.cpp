/*
 * Tests the recording journal: JournalWriter appends description and sample records to a journal
 * file, and readJournal turns the bytes back into a Recording along with a list of what it had to
 * drop. recoverJournal and JournalClaim then decide whether a left journal is in use, empty,
 * already saved, or to be saved as a data file with its text export. Most tests write a journal
 * through a writer and then damage or read its bytes. The offsets used follow the writer's layout:
 * a 12-byte header, then records, each sample record being 33 bytes and ending in a CRC-32. Tests
 * that need FIFOs, fork or a small tmpfs are skipped on Windows.
 */
#include "core/formats/recording_journal.h"

#include "core/common/crc32.h"
#include "core/formats/data_file.h"
#include "core/formats/save_paths.h"
#include "core/formats/text_export.h"
#include "core/saving/journal_recovery.h"
#include "core/saving/save_command.h"

#include "support/temp_dir.h"
#include "support/utc_time_zone.h"
#include "support/windows_skips.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#ifndef _WIN32
#include "support/small_tmpfs.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace quelm::test {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
Bytes fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates or replaces the file at path; the stream is a temporary, so the file is closed at the
// end of the statement.
void putBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// Lets file contents be compared with plain text.
std::string asText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// True when any sentence contains part as a substring; dropped sentences hold more words than a
// test checks.
bool mentions(const std::vector<std::string>& sentences, const std::string& part) {
    for (const std::string& sentence : sentences) {
        if (sentence.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Each k gives different values in all five channels, so a lost or reordered sample fails the
// comparison: k = 2 gives {22, 23, 1.75, 20, 0.5}.
ChannelValues sampleNo(int k) {
    const float f = static_cast<float>(k);
    return {20.0f + f, 25.0f - f, 1.5f + f / 8, 10.0f * f, 0.25f * f};
}

// Samples first to first + count - 1; a count of 0 gives an empty vector.
std::vector<ChannelValues> samplesFrom(int first, int count) {
    std::vector<ChannelValues> samples;
    for (int k = first; k < first + count; ++k) {
        samples.push_back(sampleNo(k));
    }
    return samples;
}

// The description every test uses unless it changes one; its startTime also sets the names of the
// recovered files below.
const JournalDescription kCelsius{
    .startTime = 1796571910,
    .sampleRate = 2,
    .units = {.tempInF = 0,
              .tempUnitText = "C",
              .velocityUnitIndex = MetresPerSecond,
              .velocityUnitText = "m/s",
              .velocityFactor = 1.0f},
    .yAxis = {.yGain = 10, .yOffset = 0},
};

// Every unit and axis field differs from kCelsius, so a test can tell which description a read
// took.
JournalDescription fahrenheitInFeet() {
    JournalDescription d = kCelsius;
    d.units = {.tempInF = 1,
               .tempUnitText = "F",
               .velocityUnitIndex = 1,
               .velocityUnitText = "ft/min",
               .velocityFactor = 196.85f};
    d.yAxis = {.yGain = 100, .yOffset = -2};
    return d;
}

class RecordingJournalTest : public ::testing::Test {
protected:
    // Fixes the zone to UTC so names built from start times are the same on every machine.
    void SetUp() override { useUtcTimeZone(); }

    // A journal of `count` samples as a writer that was never discarded leaves it.
    fs::path leftJournal(int count, const std::string& name = "left.quelm-journal") {
        const fs::path path = dir_.path() / name;
        JournalWriter writer;
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value; a failure still fails the test.
        EXPECT_TRUE(writer.create(path).ok());
        EXPECT_TRUE(writer.append(kCelsius, samplesFrom(0, count)).ok());
        return path;
    }

    // A fresh folder for each test, so journal listings see only that test's files.
    TempDir dir_;
};

TEST_F(RecordingJournalTest, WhatAWriterLeftReadsBackAsTheRecording) {
    JournalWriter writer;
    // createIn picks a new name in the folder, ending in kJournalExtension, and path() reports it.
    ASSERT_TRUE(writer.createIn(dir_.path(), kCelsius.startTime).ok());
    const fs::path path = writer.path();
    EXPECT_EQ(path.parent_path(), dir_.path());
    EXPECT_TRUE(path.filename().string().ends_with(kJournalExtension)) << path;
    // Appended in pieces, as commits come.
    ASSERT_TRUE(writer.append(kCelsius, samplesFrom(0, 1)).ok());
    ASSERT_TRUE(writer.append(kCelsius, samplesFrom(1, 2)).ok());
    EXPECT_EQ(writer.samplesWritten(), 3);
    writer.close(); // as a crash leaves it

    const JournalReadResult read = readJournal(path);
    ASSERT_TRUE(read.ok()) << read.reason();
    // An undamaged journal leaves nothing in dropped.
    EXPECT_TRUE(read.dropped.empty()) << read.reason();
    EXPECT_EQ(read.recording.samples, samplesFrom(0, 3));
    EXPECT_EQ(read.recording.start, recordingStartAt(kCelsius.startTime));
    EXPECT_EQ(read.recording.sampleRate, kCelsius.sampleRate);
    EXPECT_EQ(read.recording.units, kCelsius.units);
    EXPECT_EQ(read.recording.yAxis, kCelsius.yAxis);
}

// Every append carries a description; samples of all appends are kept in order, while units and
// axis come from the last description written.
TEST_F(RecordingJournalTest, TheRecordingTakesTheLatestDescription) {
    const fs::path path = dir_.path() / "changed.quelm-journal";
    {
        JournalWriter writer;
        ASSERT_TRUE(writer.create(path).ok());
        ASSERT_TRUE(writer.append(kCelsius, samplesFrom(0, 2)).ok());
        ASSERT_TRUE(writer.append(fahrenheitInFeet(), samplesFrom(2, 1)).ok());
        ASSERT_TRUE(writer.append(fahrenheitInFeet(), samplesFrom(3, 1)).ok());
    }
    const JournalReadResult read = readJournal(path);
    ASSERT_TRUE(read.ok()) << read.reason();
    EXPECT_EQ(read.recording.samples, samplesFrom(0, 4));
    EXPECT_EQ(read.recording.units, fahrenheitInFeet().units);
    EXPECT_EQ(read.recording.yAxis, fahrenheitInFeet().yAxis);
}

// Each case damages only the tail of a three-sample journal: the read still succeeds, keeps the
// samples before the damage and gives exactly one dropped sentence that names it.
TEST_F(RecordingJournalTest, DamageKeepsWhatIsWholeAndSaysWhatWasDropped) {
    const Bytes whole = fileBytes(leftJournal(3));
    // A sample record is a type byte, a four-byte length, 24 bytes holding its number and values,
    // and a four-byte checksum, as the extra record in NoMoreSamplesThanTheLiveStoreHolds is
    // built; the last 33 bytes of the file are the third sample.
    const std::size_t sampleRecord = 1 + 4 + 24 + 4;
    // cut(5) removes the last five bytes, so the third record loses its checksum and a byte before
    // it.
    const auto cut = [&](std::size_t drop) { return Bytes(whole.begin(), whole.end() - drop); };
    // One byte changed without touching the checksum, so the last record fails its check.
    Bytes flipped = whole;
    flipped[flipped.size() - sampleRecord + 8] ^= 0x40; // inside the last sample's values
    // The last record changed and given the checksum that fits it again.
    const auto resealed = [&](std::size_t at, std::uint8_t value) {
        Bytes bytes = whole;
        bytes[bytes.size() - sampleRecord + at] = value;
        const std::size_t start = bytes.size() - sampleRecord;
        // The checksum covers the record's first 29 bytes, from the type byte to the end of the
        // values.
        const std::uint32_t crc = crc32(std::span(bytes).subspan(start, sampleRecord - 4));
        // Stored least significant byte first in the file's last four bytes, so the changed record
        // passes the checksum and only the order or type check can catch it.
        for (std::size_t i = 0; i < 4; ++i) {
            bytes[bytes.size() - 4 + i] = static_cast<std::uint8_t>((crc >> (8 * i)) & 0xFF);
        }
        return bytes;
    };
    Bytes garbageAfter = whole;
    // These bytes follow the last whole record and are read as the head of one more record; the
    // expected reason says it claims more than any record holds.
    garbageAfter.insert(garbageAfter.end(), {0xde, 0xad, 0xbe, 0xef, 0x00, 0xff, 0x10});

    struct Case {
        const char* name;
        Bytes bytes;
        std::size_t samples;
        const char* said;
    };
    // cut(sampleRecord - 3) leaves three bytes of the last record, not even its type and length.
    // resealed(5, 7) sets the low byte of the third sample's number to 7 where 2 is due, since
    // samples count from 0. resealed(0, 9) gives it a type the reader does not know.
    const std::vector<Case> cases = {
        {"torn last record", cut(5), 2, "cut short"},
        {"torn record head", cut(sampleRecord - 3), 2, "cut short"},
        {"garbage after the records", garbageAfter, 3, "more than any record holds"},
        {"a flipped bit", flipped, 2, "checksum"},
        {"out of order", resealed(5, 7), 2, "numbered 7"},
        {"a record of another type", resealed(0, 9), 2, "unknown type 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reading from a span works on bytes in memory, so no file is written per case.
        const JournalReadResult read = readJournal(std::span(c.bytes));
        ASSERT_TRUE(read.ok()) << read.reason();
        EXPECT_EQ(read.recording.samples, samplesFrom(0, static_cast<int>(c.samples)));
        EXPECT_EQ(read.recording.units, kCelsius.units);
        ASSERT_EQ(read.dropped.size(), 1u);
        EXPECT_TRUE(mentions(read.dropped, c.said)) << read.reason();
    }
}

// Every case lacks a whole sample, so the read reports a problem and a reason and gives no
// samples.
TEST_F(RecordingJournalTest, AJournalWithoutAWholeSampleIsRefusedWithItsReason) {
    const Bytes whole = fileBytes(leftJournal(1));
    Bytes otherVersion = whole;
    // Byte 8 follows the eight characters the garbage case's reason names, and holds the version.
    otherVersion[8] = 3;
    Bytes sampleFirst = whole;
    // The description record removed: the sample is left without one.
    const std::size_t description = whole.size() - 12 - (1 + 4 + 24 + 4);
    // 12 is the header's size and 33 the single sample record's, so erasing the bytes between
    // leaves the header directly followed by the sample.
    sampleFirst.erase(sampleFirst.begin() + 12, sampleFirst.begin() + 12 + long(description));

    struct Case {
        const char* name;
        Bytes bytes;
        JournalProblem problem;
        const char* said;
    };
    // Ten bytes are fewer than the 12 of a header; a data file from encodeDataFile is refused as
    // not a journal; dropping the final byte tears the only sample record.
    const std::vector<Case> cases = {
        {"empty", {}, JournalProblem::TruncatedHeader, "ends inside its header"},
        {"truncated header", Bytes(whole.begin(), whole.begin() + 10),
         JournalProblem::TruncatedHeader, "after 10 bytes"},
        {"garbage",
         {'R', 'I', 'F', 'F', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         JournalProblem::NotAJournal,
         "QUELMJNL"},
        {"a data file", encodeDataFile(Recording{}), JournalProblem::NotAJournal,
         "not a recording journal"},
        {"other version", otherVersion, JournalProblem::OtherVersion, "version 3"},
        {"header only", Bytes(whole.begin(), whole.begin() + 12), JournalProblem::NoWholeSample,
         "no whole sample"},
        {"torn first sample", Bytes(whole.begin(), whole.end() - 1), JournalProblem::NoWholeSample,
         "cut short"},
        {"sample before description", sampleFirst, JournalProblem::NoWholeSample,
         "before any description"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JournalReadResult read = readJournal(std::span(c.bytes));
        EXPECT_EQ(read.problem, c.problem);
        EXPECT_NE(read.reason().find(c.said), std::string::npos) << read.reason();
        EXPECT_TRUE(read.recording.samples.empty());
    }
}

// A description whose start or rate cannot date the samples is damage, as in a data file:
// what it describes is dropped, and a journal left without a whole sample is refused.
TEST_F(RecordingJournalTest, ADescriptionThatCannotDateTheSamplesIsDamage) {
    // Writes each description with two samples of its own (k = 0,1, then 2,3) to one path, removed
    // first because create refuses an existing file.
    const auto journalOf = [this](const std::vector<JournalDescription>& descriptions) {
        const fs::path path = dir_.path() / "dated.quelm-journal";
        fs::remove(path);
        JournalWriter writer;
        EXPECT_TRUE(writer.create(path).ok());
        int k = 0;
        for (const JournalDescription& description : descriptions) {
            EXPECT_TRUE(writer.append(description, samplesFrom(k, 2)).ok());
            k += 2;
        }
        writer.close();
        return readJournal(path);
    };
    JournalDescription farAhead = kCelsius;
    // The expected sentences quote the ranges readJournal accepts for the start and the rate.
    farAhead.startTime = 1'000'000'000'000'000;
    JournalDescription before1970 = kCelsius;
    before1970.startTime = -1;
    JournalDescription rateZero = kCelsius;
    rateZero.sampleRate = 0;
    JournalDescription rateNegative = kCelsius;
    rateNegative.sampleRate = -3;
    const struct {
        JournalDescription description;
        std::string said;
    } cases[] = {
        {farAhead,
         "the start, 1000000000000000 seconds since 1970, is no moment from 1970 to 3000"},
        {before1970, "the start, -1 seconds since 1970, is no moment from 1970 to 3000"},
        {rateZero, "the sample rate of 0 seconds is not from 1 to 2147483"},
        {rateNegative, "the sample rate of -3 seconds is not from 1 to 2147483"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        // Alone, the bad description leaves its two samples undated, so nothing is kept and the
        // journal is refused.
        const JournalReadResult alone = journalOf({c.description});
        EXPECT_EQ(alone.problem, JournalProblem::NoWholeSample);
        EXPECT_NE(alone.reason().find("a description there is damaged: " + c.said),
                  std::string::npos)
            << alone.reason();

        // After a good description, only the later two samples are dropped, and the rate stays the
        // good one's.
        const JournalReadResult later = journalOf({kCelsius, c.description});
        ASSERT_TRUE(later.ok()) << later.reason();
        EXPECT_EQ(later.recording.samples, samplesFrom(0, 2));
        EXPECT_EQ(later.recording.sampleRate, kCelsius.sampleRate);
        EXPECT_TRUE(mentions(later.dropped, c.said)) << later.reason();
    }
}

// The writer refuses to go past kMostRecordedSamples; the reader is then given a whole, correctly
// numbered extra record, to show it enforces the same cap.
TEST_F(RecordingJournalTest, NoMoreSamplesThanTheLiveStoreHolds) {
    const fs::path path = dir_.path() / "full.quelm-journal";
    JournalWriter writer;
    ASSERT_TRUE(writer.create(path).ok());
    ASSERT_TRUE(writer.append(kCelsius, samplesFrom(0, kMostRecordedSamples)).ok());
    EXPECT_FALSE(writer.append(kCelsius, samplesFrom(kMostRecordedSamples, 1)).ok());
    writer.close();

    // A 5001st sample record, whole and in order, as damage would make it.
    Bytes bytes = fileBytes(path);
    // Type 2 and length 24, least significant byte first; then the number kMostRecordedSamples,
    // which is next in order since samples count from 0; then 20 zero bytes of values.
    Bytes extra = {2, 24, 0, 0, 0};
    for (int shift = 0; shift < 32; shift += 8) {
        extra.push_back(static_cast<std::uint8_t>((kMostRecordedSamples >> shift) & 0xFF));
    }
    extra.resize(extra.size() + 20, 0);
    // The checksum is appended as the writer stores it, so the count limit is the only thing that
    // can reject this record.
    const std::uint32_t crc = crc32(extra);
    for (int shift = 0; shift < 32; shift += 8) {
        extra.push_back(static_cast<std::uint8_t>((crc >> shift) & 0xFF));
    }
    bytes.insert(bytes.end(), extra.begin(), extra.end());

    const JournalReadResult read = readJournal(std::span(bytes));
    ASSERT_TRUE(read.ok()) << read.reason();
    EXPECT_EQ(read.recording.samples.size(), std::size_t(kMostRecordedSamples));
    EXPECT_TRUE(mentions(read.dropped, "no more than 5000")) << read.reason();
}

// Opening a FIFO for reading would wait for a writer; readJournal, journalFiles and recoverJournal
// must each turn it away instead.
TEST_F(RecordingJournalTest, AJournalThatIsNoRegularFileIsNotWaitedOn) {
#ifdef _WIN32
    GTEST_SKIP() << kWindowsHasNoFifos;
#else
    const fs::path fifo = dir_.path() / "pipe.quelm-journal";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(readJournal(fifo).problem, JournalProblem::CannotOpen);
    // journalFiles does not list the FIFO even though its name has the journal extension.
    EXPECT_TRUE(journalFiles(dir_.path()).empty());
    EXPECT_EQ(recoverJournal(fifo, {dir_.path()}).outcome, JournalRecovery::Outcome::Unreadable);
#endif
}

// The sentences a refused claim and a refused start give, word for word: the user reads
// them after the journal's name.
TEST_F(RecordingJournalTest, AClaimOrAStartThatIsRefusedSaysWhy) {
    const fs::path journal = dir_.path() / "held.quelm-journal";
    {
        JournalWriter writer;
        // A writer destroyed without samples leaves a regular journal for the symbolic link to
        // point at.
        ASSERT_TRUE(writer.create(journal).ok());
    }
#ifndef _WIN32 // FIFOs and symbolic links
    const fs::path fifo = dir_.path() / "pipe.quelm-journal";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path link = dir_.path() / "link.quelm-journal";
    fs::create_symlink(journal, link);
#endif
    const fs::path folder = dir_.path() / "folder.quelm-journal";
    fs::create_directory(folder);
    // The folder "gone" is never created.
    const fs::path missing = dir_.path() / "gone" / "missing.quelm-journal";
    const struct {
        fs::path path;
        std::string reason;
    } claims[] = {
#ifndef _WIN32
        {fifo, "It is not a regular file."},
        {link, "It is not a regular file."},
#endif
        {folder, "It is not a regular file."},
        {missing, "It could not be opened: its folder does not exist."},
    };
    // Each refusal is an error result whose reason is compared as the whole sentence.
    for (const auto& c : claims) {
        JournalClaim claim;
        const Result<JournalClaim::Outcome> claimed = claim.claim(c.path);
        EXPECT_FALSE(claimed) << c.path;
        EXPECT_EQ(claimed.reason(), c.reason) << c.path;
    }

    JournalWriter writer;
    // create names the journal's path in its reason; createIn names the folder.
    EXPECT_EQ(writer.create(missing).reason(), "Could not start the recording journal \"" +
                                                   missing.string() +
                                                   "\": its folder does not exist.");
    EXPECT_EQ(writer.createIn(missing.parent_path(), kCelsius.startTime).reason(),
              "Could not start the recording journal in \"" + missing.parent_path().string() +
                  "\": its folder does not exist.");
}

TEST_F(RecordingJournalTest, DiscardRemovesTheJournalAndAnEndWithoutItKeepsIt) {
    JournalWriter writer;
    ASSERT_TRUE(writer.createIn(dir_.path(), kCelsius.startTime).ok());
    ASSERT_TRUE(writer.append(kCelsius, samplesFrom(0, 2)).ok());
    const fs::path discarded = writer.path();
    // discard removes the file and closes the writer.
    ASSERT_TRUE(writer.discard().ok());
    EXPECT_FALSE(fs::exists(discarded));
    EXPECT_FALSE(writer.isOpen());

    {
        // Destroyed at the end of this block without discard, as a program that stops in the
        // middle of a recording.
        JournalWriter dropped;
        ASSERT_TRUE(dropped.createIn(dir_.path(), kCelsius.startTime).ok());
        ASSERT_TRUE(dropped.append(kCelsius, samplesFrom(0, 2)).ok());
    }
    // Only this second journal remains in the folder, since the first was discarded.
    EXPECT_EQ(interruptedJournals(dir_.path()).size(), 1u);
}

// Both writers get the same start time, so their names must differ by more than the time.
TEST_F(RecordingJournalTest, TwoWritersNeverShareAName) {
    JournalWriter first;
    JournalWriter second;
    ASSERT_TRUE(first.createIn(dir_.path(), kCelsius.startTime).ok());
    ASSERT_TRUE(second.createIn(dir_.path(), kCelsius.startTime).ok());
    EXPECT_NE(first.path(), second.path());
    JournalWriter third;
    EXPECT_FALSE(third.create(first.path()).ok()) << "an existing journal is never taken over";
    ASSERT_TRUE(first.append(kCelsius, samplesFrom(0, 1)).ok());
    // Different descriptions and samples per writer show that neither wrote into the other's file.
    ASSERT_TRUE(second.append(fahrenheitInFeet(), samplesFrom(5, 1)).ok());
    const fs::path firstPath = first.path();
    const fs::path secondPath = second.path();
    first.close();
    second.close();
    EXPECT_EQ(readJournal(firstPath).recording.samples, samplesFrom(0, 1));
    EXPECT_EQ(readJournal(secondPath).recording.samples, samplesFrom(5, 1));
}

#ifndef _WIN32
// A journal written by another program that still runs, and then is killed.
class OtherProgram {
public:
    // Forks a child that writes a three-sample journal at path and then keeps the writer open
    // indefinitely. The parent blocks reading one byte from the pipe until the child reports
    // whether writing worked, so the journal is complete before the constructor returns. If pipe
    // or fork fails, writing() stays false.
    explicit OtherProgram(const fs::path& path) {
        int ready[2];
        if (::pipe(ready) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            JournalWriter writer;
            const bool written =
                writer.create(path).ok() && writer.append(kCelsius, samplesFrom(0, 3)).ok();
            const char answer = written ? 'y' : 'n';
            static_cast<void>(::write(ready[1], &answer, 1));
            // The child never leaves this loop, so it never runs the rest of the test; it waits
            // here until kill() ends it.
            for (;;) {
                ::pause();
            }
        }
        ::close(ready[1]);
        char answer = 0;
        // With its own write end closed, the parent's read returns 0 instead of blocking if the
        // child dies before answering.
        writing_ = pid_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    // Killing in the destructor ends the child even when an ASSERT leaves the test early.
    ~OtherProgram() { kill(); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool writing() const { return writing_; }
    // SIGKILL cannot be caught, and waitpid reaps the child before kill returns; pid_ = -1 makes a
    // second call do nothing.
    void kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    bool writing_ = false;
};
#endif

// While the other process holds the journal, every check treats it as in use and changes nothing;
// once that process is killed, the same journal counts as interrupted and is recovered and
// removed.
TEST_F(RecordingJournalTest, AJournalWhoseProgramRunsIsLeftAloneUntilItEnds) {
#ifdef _WIN32
    GTEST_SKIP() << kWindowsHasNoFork;
#else
    const fs::path path = dir_.path() / "other.quelm-journal";
    OtherProgram other(path);
    ASSERT_TRUE(other.writing());

    EXPECT_TRUE(journalInUse(path));
    EXPECT_EQ(journalFiles(dir_.path()), std::vector<fs::path>{path});
    EXPECT_TRUE(interruptedJournals(dir_.path()).empty());
    JournalWriter second;
    EXPECT_FALSE(second.create(path).ok());
    JournalClaim claim;
    const Result<JournalClaim::Outcome> claimed = claim.claim(path);
    ASSERT_TRUE(claimed) << claimed.reason();
    EXPECT_EQ(claimed.value(), JournalClaim::Outcome::InUse);
    EXPECT_EQ(recoverJournal(path, {dir_.path()}).outcome, JournalRecovery::Outcome::InUse);
    EXPECT_TRUE(fs::exists(path));
    // Only the journal is in the folder: neither the claim nor the recovery wrote a file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);

    other.kill(); // the system releases the lock
    EXPECT_FALSE(journalInUse(path));
    EXPECT_EQ(interruptedJournals(dir_.path()), std::vector<fs::path>{path});
    const JournalRecovery recovery = recoverJournal(path, {dir_.path()});
    EXPECT_EQ(recovery.outcome, JournalRecovery::Outcome::Recovered) << recovery.reason;
    EXPECT_EQ(recovery.samples, 3);
    EXPECT_FALSE(fs::exists(path));
#endif
}

// A file already at the recovered name is kept byte for byte; the recovery takes the next name
// with "(2)", writes there the data file and export of the journal's recording, and then no
// journal remains.
TEST_F(RecordingJournalTest, RecoveryNeverReplacesAFileAndRemovesTheJournalLast) {
    const fs::path path = leftJournal(4);
    const JournalReadResult read = readJournal(path);
    ASSERT_TRUE(read.ok());
    const fs::path taken = dir_.path() / recoveredFileName(read.recording);
    // The expected name depends on the UTC zone set in SetUp.
    EXPECT_EQ(taken.filename(), "26-12-06 15.45.10.RavDat");
    putBytes(taken, {'m', 'i', 'n', 'e'});

    const JournalRecovery recovery = recoverJournal(path, {dir_.path()});
    ASSERT_EQ(recovery.outcome, JournalRecovery::Outcome::Recovered) << recovery.reason;
    EXPECT_EQ(recovery.savedAs, dir_.path() / "26-12-06 15.45.10 (2).RavDat");
    EXPECT_EQ(asText(fileBytes(taken)), "mine");
    EXPECT_EQ(fileBytes(recovery.savedAs), encodeDataFile(read.recording));
    EXPECT_EQ(fileBytes(exportPathFor(recovery.savedAs)), encodeTextExport(read.recording));
    EXPECT_FALSE(fs::exists(path));
}

// `quelm-cli record`'s journals name the file they are meant for; a recovery saves them as
// it: a part of a series under its number, or after the series' files when that is taken.
TEST_F(RecordingJournalTest, AJournalOfRecordIsRecoveredAsTheFileItWasMeantFor) {
    struct Case {
        const char* what;
        const char* meant;
        // Each gets the contents "mine" so the test can check none was overwritten.
        std::vector<const char*> there; // files in the folder before the recovery
        const char* savedAs;
    };
    // A part is saved under its own number if free, even with earlier parts present. In the last
    // case run-0003 is taken and run-0004 has an export, so 0004 counts as taken too; other-0009
    // belongs to another series and does not move the number past 0005.
    const Case cases[] = {
        {"a file", "hall.RavDat", {}, "hall.RavDat"},
        {"a file taken", "hall.RavDat", {"hall.RavDat"}, "hall (2).RavDat"},
        {"a part", "run-0003.RavDat", {"run-0001.RavDat", "run-0002.RavDat"}, "run-0003.RavDat"},
        {"a part taken",
         "run-0003.RavDat",
         {"run-0003.RavDat", "run-0004.csv", "other-0009.RavDat"},
         "run-0005.RavDat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own per case, so earlier cases' files do not count.
        TempDir dir;
        for (const char* name : c.there) {
            putBytes(dir.path() / name, {'m', 'i', 'n', 'e'});
        }
        JournalWriter writer;
        ASSERT_TRUE(writer.createIn(dir.path(), kCelsius.startTime, dir.path() / c.meant).ok());
        ASSERT_TRUE(writer.append(kCelsius, samplesFrom(0, 3)).ok());
        const fs::path journal = writer.path();
        writer.close();
        EXPECT_EQ(readJournal(journal).destination, dir.path() / c.meant);

        // The folder given is dir_, yet the file goes to dir, where the journal said it was meant
        // to go.
        const JournalRecovery recovery = recoverJournal(journal, {dir_.path()});
        ASSERT_EQ(recovery.outcome, JournalRecovery::Outcome::Recovered) << recovery.reason;
        EXPECT_EQ(recovery.savedAs, dir.path() / c.savedAs);
        for (const char* name : c.there) {
            EXPECT_EQ(asText(fileBytes(dir.path() / name)), "mine") << name;
        }
        EXPECT_FALSE(fs::exists(journal));
    }
}

// A journal whose file's folder is gone (a stick pulled out) is saved in the folder given,
// and the gone one is not made again, where a mount point would take the files elsewhere.
TEST_F(RecordingJournalTest, AJournalWhoseFilesFolderIsGoneIsSavedInTheFolderGiven) {
    const fs::path gone = dir_.path() / "stick";
    JournalWriter writer;
    ASSERT_TRUE(writer.createIn(dir_.path(), kCelsius.startTime, gone / "hall-0002.RavDat").ok());
    ASSERT_TRUE(writer.append(kCelsius, samplesFrom(0, 2)).ok());
    const fs::path journal = writer.path();
    writer.close();
    // The folder given is dir_; only the file name from the journal's destination is kept.
    const JournalRecovery recovery = recoverJournal(journal, {dir_.path()});
    ASSERT_EQ(recovery.outcome, JournalRecovery::Outcome::Recovered) << recovery.reason;
    EXPECT_EQ(recovery.savedAs, dir_.path() / "hall-0002.RavDat");
    EXPECT_FALSE(fs::exists(gone));
}

// What a program killed at the wrong moment leaves: a journal from before its first sample
// goes without a word; one whose file was saved whole before the journal went is only
// removed, never saved a second time.
TEST_F(RecordingJournalTest, AJournalOfNothingOrOfAFileSavedWholeIsOnlyRemoved) {
    // A journal created and closed with no sample at all.
    JournalWriter empty;
    ASSERT_TRUE(empty.createIn(dir_.path(), kCelsius.startTime).ok());
    const fs::path emptyJournal = empty.path();
    empty.close();
    const JournalRecovery nothing = recoverJournal(emptyJournal, {dir_.path()});
    EXPECT_EQ(nothing.outcome, JournalRecovery::Outcome::Empty);
    EXPECT_EQ(nothing.reason, "");
    EXPECT_FALSE(fs::exists(emptyJournal));

    const fs::path meant = dir_.path() / "hall.RavDat";
    JournalWriter writer;
    ASSERT_TRUE(writer.createIn(dir_.path(), kCelsius.startTime, meant).ok());
    ASSERT_TRUE(writer.append(kCelsius, samplesFrom(0, 3)).ok());
    const fs::path journal = writer.path();
    writer.close();
    const Recording recording = readJournal(journal).recording;
    // Saves the same recording at the journal's destination, as a save that finished before its
    // journal was removed.
    ASSERT_TRUE(writeRecordingFiles(meant, recording).ok());
    const JournalRecovery saved = recoverJournal(journal, {dir_.path()});
    // AlreadySaved points at that file and writes no "(2)" copy.
    EXPECT_EQ(saved.outcome, JournalRecovery::Outcome::AlreadySaved);
    EXPECT_EQ(saved.savedAs, meant);
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_FALSE(fs::exists(dir_.path() / "hall (2).RavDat"));
}

// Bytes that are no journal, and a folder that is really a file, both leave the journal where it
// is.
TEST_F(RecordingJournalTest, AJournalThatCannotBeReadOrSavedIsKept) {
    const fs::path garbage = dir_.path() / "garbage.quelm-journal";
    putBytes(garbage, {'n', 'o', 't', ' ', 'a', ' ', 'j', 'o', 'u', 'r', 'n', 'a', 'l'});
    const JournalRecovery unreadable = recoverJournal(garbage, {dir_.path()});
    EXPECT_EQ(unreadable.outcome, JournalRecovery::Outcome::Unreadable);
    // The reason names the journal as well as saying what is wrong with it.
    EXPECT_NE(unreadable.reason.find("garbage.quelm-journal"), std::string::npos);
    EXPECT_NE(unreadable.reason.find("not a recording journal"), std::string::npos);
    EXPECT_TRUE(fs::exists(garbage));

    const fs::path path = leftJournal(2);
    const fs::path notAFolder = dir_.path() / "file";
    putBytes(notAFolder, {'x'});
    // The only folder given is a plain file, so nothing can be written and the outcome is
    // NotSaved.
    const JournalRecovery unsaved = recoverJournal(path, {notAFolder});
    EXPECT_EQ(unsaved.outcome, JournalRecovery::Outcome::NotSaved);
    EXPECT_TRUE(fs::exists(path));
}

// On a 64 KiB tmpfs the first append fits, and with no free page left the second fails. The
// journal must still read as exactly the first 100 samples with nothing dropped, so the failed
// append leaves no damaged tail. Once space is freed, the same 200 samples are appended and all
// 300 read back in order.
TEST_F(RecordingJournalTest, AFailedAppendLeavesTheJournalWholeForTheNextOne) {
#ifdef _WIN32
    GTEST_SKIP() << kWindowsCannotMountATmpfs;
#else
    SmallTmpfs disk(64 * 1024);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.whyNot();
    }
    const fs::path path = disk.path() / "full.quelm-journal";
    JournalWriter writer;
    ASSERT_TRUE(writer.create(path).ok());
    ASSERT_TRUE(writer.append(kCelsius, samplesFrom(0, 100)).ok()); // most of a page
    ASSERT_TRUE(disk.leaveFreePages(0));

    const Status failed = writer.append(kCelsius, samplesFrom(100, 200));
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(failed.reason().find("the disk is full"), std::string::npos) << failed.reason();
    // The failed append counts none of its samples.
    EXPECT_EQ(writer.samplesWritten(), 100);
    const JournalReadResult afterFailure = readJournal(path);
    ASSERT_TRUE(afterFailure.ok()) << afterFailure.reason();
    EXPECT_TRUE(afterFailure.dropped.empty()) << afterFailure.reason();
    EXPECT_EQ(afterFailure.recording.samples.size(), 100u);

    // Removing .filler frees space on the small disk so the repeated append can succeed.
    fs::remove(disk.path() / ".filler");
    ASSERT_TRUE(writer.append(kCelsius, samplesFrom(100, 200)).ok());
    writer.close();
    const JournalReadResult read = readJournal(path);
    ASSERT_TRUE(read.ok()) << read.reason();
    EXPECT_TRUE(read.dropped.empty()) << read.reason();
    EXPECT_EQ(read.recording.samples, samplesFrom(0, 300));
#endif
}

} // namespace
} // namespace quelm::test
