#pragma once
// The recording journal: while a recording runs, every committed sample is appended to a
// file of its own and handed to the disk, so that a crash, a kill or a power loss leaves
// a file from which the recording is rebuilt (recovered) later. One journal belongs to
// one recording of one program: its writer holds an exclusive lock on it for as long as
// it writes, so a journal whose program still runs is never recovered by another one.
//
// Layout, all numbers little-endian:
//   header:  "QUELMJNL" (8 bytes), format version u32 (2; version 1 has no destination)
//   records: type u8, payload length u32, payload, CRC-32 u32 of type, length and payload
//   - description (type 1): start time i64 (whole seconds since 1970), sample rate i32
//     (whole seconds), tempInF u8, tempUnitText (u16 length, bytes), velocityUnitIndex
//     u8, velocityUnitText (u16 length, bytes), velocityFactor f32, Y gain i32, Y offset
//     i32. Written before the first sample and again before any sample whose description
//     differs; the recording takes the latest.
//   - sample (type 2): its index u32 (0, 1, 2 ... in order), then AirT, IRT, AirV, CFM,
//     CMM as f32, as the live store holds them.
//   - destination (type 3), right after the header when there is one: the data file the
//     recording is meant for, as `quelm-cli record` names it (u16 count, then that many
//     UTF-16LE units: the path as file_name_text.h writes it). The window's journals have
//     none: the user names the file when it is saved.
// Read back, a journal is untrusted: whatever follows the first damaged record is
// dropped and said so; nothing outside the bytes read is touched.

#include "core/common/channels.h"
#include "core/common/recording.h"
#include "core/common/status.h"
#include "core/storage/locked_file.h"

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace quelm {

inline constexpr const char* kJournalMagic = "QUELMJNL";
inline constexpr std::uint32_t kJournalVersion = 2;
// The first version, without a destination, is read as well.
inline constexpr std::uint32_t kJournalFirstVersion = 1;
// Every journal's name ends with this; nothing else in a folder is taken for one.
inline constexpr const char* kJournalExtension = ".quelm-journal";
// The channels of a sample record, in this order. The journal is five channels wide whatever
// the program measures: a channel the program adds is not journaled, and reads back as no
// reading.
inline constexpr std::size_t kJournalChannelCount = 5;
inline constexpr Channel kJournalChannels[] = {AirT, IrT, AirV, Cfm, Cmm};
static_assert(std::size(kJournalChannels) == kJournalChannelCount);

// What a data file needs beside the samples, as it stands when a sample is appended.
struct JournalDescription {
    std::int64_t startTime = 0;  // time of sample 0, whole seconds since 1970
    std::int32_t sampleRate = 0; // whole seconds between two samples
    DisplayUnitState units;
    YAxis yAxis;

    bool operator==(const JournalDescription&) const = default;
};

// The name of a fresh journal for a recording that started at `startTime`, written by
// process `processId`; `attempt` (1, 2, ...) makes another name when one is taken, e.g.
// "quelm-recording-261206-154514-4711.quelm-journal", then "...-4711-2.quelm-journal".
// Two programs running at once have different process ids, so they never pick the same name.
std::filesystem::path journalFileName(std::int64_t startTime, long processId, int attempt);

// Writes one journal. Only one writer ever writes a journal: `create` makes the file
// exclusively and takes its lock (flock, closed on exec), held until the writer ends.
// Each `append` is written at the end of what is whole and handed to the disk
// (fdatasync) before it returns: the flush cadence is every append, so a power loss
// costs at most the samples of an append still being written. A failed append leaves
// the file as it was before it (cut back to its last whole record), so a later append
// can carry the same samples again.
//
// Ending: `discard` removes the file (the recording is safe elsewhere); the destructor
// and `close` only release the lock and keep the file, which is exactly what a crash
// leaves, so a normal end must call `discard` once the recording has been saved.
class JournalWriter {
public:
    // Makes `path` as a new journal (refused when anything exists there) holding its
    // header, and takes its lock. A writer already open is closed first (file kept).
    Status create(const std::filesystem::path& path);
    // Makes a new journal in `folder` under journalFileName(startTime, this process, n)
    // with the first n whose name is free, naming `destination` when it is not empty.
    Status createIn(const std::filesystem::path& folder, std::int64_t startTime,
                    const std::filesystem::path& destination = {});

    // Appends `description` when it differs from the last one written (always before the
    // first sample), then one record per sample, numbered on from samplesWritten(), and
    // flushes them to the disk. Refused past kMostRecordedSamples samples.
    Status append(const JournalDescription& description, std::span<const ChannelValues> samples);

    // Removes the file and releases the lock; the writer is closed afterwards either way.
    Status discard();
    // Releases the lock and keeps the file.
    void close();

    bool isOpen() const { return file_.isOpen(); }
    // The journal being written; empty when closed.
    const std::filesystem::path& path() const { return file_.path(); }
    // Samples in the file so far.
    int samplesWritten() const { return samplesWritten_; }

private:
    // Writes the header (and the destination) of the file just created, or removes it.
    Status writeHeader(const std::filesystem::path& destination = {});

    LockedFile file_;
    std::uint64_t wholeLength_ = 0;
    int samplesWritten_ = 0;
    bool described_ = false;
    JournalDescription lastDescription_;
};

struct JournalReadResult {
    // A refusal: its kind and its cause, in sentences that leave naming the file to the
    // caller. NotFound, AccessDenied, NotRegularFile or Other when the file could not be
    // read; TooLarge when it is far larger than any journal; Unreadable when it is not a
    // journal, of another version or ends inside its header; Empty when its header is
    // whole but no description and sample record are.
    Status status = Status::success();
    // Whole: the recording as far as it is whole, with the latest whole description.
    Recording recording;
    // The data file the recording is meant for; empty when the journal names none.
    std::filesystem::path destination;
    // What was dropped and why, one sentence each; empty when the whole file was taken.
    std::vector<std::string> dropped;

    bool ok() const { return status.ok(); }
    // A journal whose program ended before its first sample: nothing was recorded and
    // nothing is damaged, so it can go without a word.
    bool holdsNothing() const;
    // One line the user reads: the refusal, or the sentences of what was dropped.
    std::string reason() const;
};

// Reads the journal's bytes: records up to the first one that is torn, fails its
// checksum, is of an unknown type or out of order are taken, the rest is dropped.
JournalReadResult readJournal(std::span<const std::uint8_t> bytes);
// Opens the file without waiting on it (anything but a regular file is refused) and
// reads it as above.
JournalReadResult readJournal(const std::filesystem::path& path);

// A journal's writer is still running: another open file holds its lock.
bool journalInUse(const std::filesystem::path& path);

// The journals in `folder`, sorted by name: regular files (never links) whose names end
// with kJournalExtension. A missing folder holds none.
std::vector<std::filesystem::path> journalFiles(const std::filesystem::path& folder);
// Those of them whose writers are gone: their lock is free.
std::vector<std::filesystem::path> interruptedJournals(const std::filesystem::path& folder);

// Holds a journal for recovery: while it lives, no writer can still be writing it and no
// other recovery takes it at the same time.
class JournalClaim {
public:
    // Opens `path` without waiting on it and takes its lock without blocking. Fails as
    // InUse while its writer (or another recovery) still holds it; a journal that cannot
    // be opened fails with its cause, in a sentence that leaves naming the file to the
    // caller.
    Status claim(const std::filesystem::path& path);
    // The claimed journal's contents, read through the claim.
    JournalReadResult read() const;
    // Removes the claimed journal (once its recording is saved) and releases it.
    Status remove();

private:
    LockedFile file_;
};

// The file a recovered journal is saved as: the default save name of its start time,
// "%y-%m-%d %H.%M.%S.RavDat" in local time.
std::filesystem::path recoveredFileName(const Recording& recording);

} // namespace quelm
