// What kind of failure the readers of files say, beside the words the user reads: the
// kinds their callers tell apart (a missing settings file is no failure, a journal whose
// program still writes it is left alone, one that holds nothing goes without a word).

#include "core/formats/data_file.h"
#include "core/formats/recording_journal.h"
#include "core/storage/regular_file_read.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <system_error>

namespace quelm {
namespace {

namespace fs = std::filesystem;

TEST(FailureKinds, EachReaderSaysWhatKindOfFailureItMet) {
    const test::TempDir dir;
    const fs::path missing = dir.path() / "missing";
    const fs::path folder = dir.path() / "folder";
    fs::create_directory(folder);
    const fs::path garbage = dir.path() / "garbage";
    // Nineteen bytes starting with RIFF: too large for a read bounded to 4 bytes, and not the
    // QUELMJNL start a journal needs.
    std::ofstream(garbage, std::ios::binary) << "RIFF and more bytes";
    const fs::path headerOnly = dir.path() / "header-only.quelm-journal";
    {
        JournalWriter writer;
        ASSERT_TRUE(writer.create(headerOnly).ok());
    }
    const fs::path written = dir.path() / "written.quelm-journal";
    // Kept alive through the cases, so claiming its journal finds it still held and gives InUse.
    JournalWriter writing;
    ASSERT_TRUE(writing.create(written).ok());
    JournalClaim claim;

    struct Case {
        const char* what;
        Status status;
        FailureKind kind;
        std::string reason;
    };
    // Each status is taken as the array is built, all before the loop checks them; the expected
    // reasons are the words the user reads, some built from the system's own ENOENT message.
    const Case cases[] = {
        {"missing file", readRegularFile(missing, 100).status, FailureKind::NotFound,
         std::generic_category().message(ENOENT)},
        {"folder", readRegularFile(folder, 100).status, FailureKind::NotRegularFile,
         "it is not a regular file"},
        {"too large", readRegularFile(garbage, 4).status, FailureKind::TooLarge,
         "it holds 19 bytes"},
        {"missing data file", readDataFile(missing).status(), FailureKind::NotFound,
         "Cannot open " + missing.string() + ": " + std::generic_category().message(ENOENT) + "."},
        {"missing journal", readJournal(missing).status, FailureKind::NotFound,
         "It could not be read: its folder does not exist."},
        {"no journal", readJournal(garbage).status, FailureKind::Unreadable,
         "It is not a recording journal (it does not start with \"QUELMJNL\")."},
        {"header only", readJournal(headerOnly).status, FailureKind::Empty,
         "It holds no whole sample."},
        {"journal being written", claim.claim(written), FailureKind::InUse,
         "Its writer, or another recovery, still holds it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The kind is checked apart from the words, since callers tell failures apart by kind.
        EXPECT_TRUE(c.status.is(c.kind)) << c.status.reason();
        EXPECT_EQ(c.status.reason(), c.reason);
    }
    // A read refused as too large still reports the size it found.
    EXPECT_EQ(readRegularFile(garbage, 4).size, 19u);
    // Besides failing as Empty, the header-only journal says it holds nothing.
    EXPECT_TRUE(readJournal(headerOnly).holdsNothing());
}

} // namespace
} // namespace quelm
