/*
 * Exercises the save helpers on real temporary folders. replaceFileContents writes one file whole
 * through a temporary beside it. replaceFilesTogether and writeNewFilesTogether change a set of
 * files all or none, and removeStaleTemporaryFiles clears temporaries a killed save left behind.
 * Each test checks the contents, the folder listing (so that no temporary remains), and on failure
 * a reason sentence that names the file. POSIX-only cases cover modes, links, umask, size limits,
 * a full tmpfs and an ordinary user; Windows-only cases cover attributes, forbidden characters and
 * a file held open.
 */
#include "core/storage/atomic_file.h"
#include "core/storage/replacement_file.h"

#include "support/file_name_limit.h"
#include "support/temp_dir.h"
#include "support/windows_skips.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include "support/as_ordinary_user.h"
#include "support/small_tmpfs.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#endif

namespace quelm::test {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode, so NUL, CR and LF in the contents compare exactly as written.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeAll(const fs::path& path, const std::string& text) {
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the caller's next line runs.
    std::ofstream(path, std::ios::binary) << text;
}

// Everything in the folder, so a test sees a temporary file left behind.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted, so listings compare equal whatever order the directory iterator yields.
    std::sort(names.begin(), names.end());
    return names;
}

// No write permission for anybody: a read-only file on every system.
void makeReadOnly(const fs::path& path) {
    // Replaces the whole permission set, so the write bits of owner, group and others are all
    // cleared.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

#ifndef _WIN32
unsigned modeOf(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    // Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits, so
    // results compare with plain octal modes such as 0644.
    return st.st_mode & 07777;
}

// Sets the process umask for one scope and restores the previous mask on destruction, so the mode
// a new file gets does not depend on the environment's umask.
class UmaskGuard {
public:
    explicit UmaskGuard(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskGuard() { ::umask(old_); }

private:
    mode_t old_;
};
#endif

TEST(AtomicFile, AFileIsCreatedAndThenReplacedWholeWithNothingLeftBeside) {
    TempDir dir;
    const fs::path file = dir.path() / "Quelm.ini";
    ASSERT_TRUE(replaceFileContents(file, std::string("a\0b\r\n", 5)).ok());
    EXPECT_EQ(readAll(file), std::string("a\0b\r\n", 5));
    ASSERT_TRUE(replaceFileContents(file, "longer\ncontents\n").ok());
    EXPECT_EQ(readAll(file), "longer\ncontents\n");
    // A shorter text after a longer one must leave no trailing bytes of the old contents.
    ASSERT_TRUE(replaceFileContents(file, "x").ok());
    EXPECT_EQ(readAll(file), "x");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Quelm.ini"});
}

// Names outside every 8-bit code page: the file gets exactly this name, and a message
// names it in UTF-8.
TEST(AtomicFile, ANameOutsideAnyCodePageIsWrittenAndNamedExactly) {
    TempDir dir;
    // u8 literals build the path from UTF-8 whatever the narrow code page. The folder name holds
    // an umlaut and CJK characters; the file name holds Greek, an arrow and a character outside
    // the Basic Multilingual Plane.
    const fs::path folder = dir.path() / fs::path(u8"Mess\u00fcng \u6e29\u5ea6");
    fs::create_directory(folder);
    const fs::path file = folder / fs::path(u8"\u0394T \u2192 \U0001F321.RavDat");
    ASSERT_TRUE(replaceFileContents(file, "old").ok());
    ASSERT_TRUE(replaceFileContents(file, "new").ok());
    EXPECT_EQ(readAll(file), "new");
    // Compared as paths, so no narrow conversion of these names is needed.
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename());
    }
    EXPECT_EQ(names, std::vector<fs::path>{file.filename()});

    // A read-only file forces a refusal whose reason must contain this exact name.
    makeReadOnly(file);
    const Status refused = replaceFileContents(file, "newer");
    // Write permission is given back right after the refused attempt; the reason is checked from
    // the saved Status.
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    // u8string gives the UTF-8 bytes of the name, which must appear unchanged in the reason.
    const std::u8string name = file.filename().u8string();
    EXPECT_NE(refused.reason().find(std::string(name.begin(), name.end())), std::string::npos)
        << refused.reason();
    EXPECT_EQ(readAll(file), "new");
}

// Windows keeps a file that another program holds open without sharing its removal, as
// an editor or a spreadsheet does: the save says so and leaves it as it was.
TEST(AtomicFile, AFileAnotherProgramHoldsOpenIsKeptAndTheReasonSaid) {
#ifndef _WIN32
    GTEST_SKIP() << "POSIX replaces a file whoever holds it open";
#else
    TempDir dir;
    writeAll(dir.path() / "run.RavDat", "old data");
    const fs::path file = dir.path() / "run.csv";
    writeAll(file, "old export");
    // Held open through the whole call and closed before the contents are read back.
    std::ifstream heldOpen(file, std::ios::binary);
    ASSERT_TRUE(heldOpen.is_open());
    // The held file is second, so the first file must stay as it was even though on its own it
    // could have been replaced.
    const FileReplacement files[] = {{dir.path() / "run.RavDat", "new data"}, {file, "new"}};
    const Status s = replaceFilesTogether(files);
    EXPECT_FALSE(s.ok());
    // The reason quotes the full path, so only its tail with the file name is matched.
    EXPECT_NE(s.reason().find("\\run.csv\": another program is using it."), std::string::npos)
        << s.reason();
    heldOpen.close();
    EXPECT_EQ(readAll(dir.path() / "run.RavDat"), "old data");
    EXPECT_EQ(readAll(file), "old export");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"run.RavDat", "run.csv"}));
#endif
}

TEST(AtomicFile, ANameWindowsDoesNotAllowIsRefusedBeforeAnythingIsWritten) {
#ifndef _WIN32
    GTEST_SKIP() << "POSIX allows every character in a name but the slash";
#else
    // Each name contains a character Windows refuses. It is second in the list, so the refusal
    // must come before the first file is touched.
    for (const char* name : {"a?b.RavDat", "a*b.RavDat", "a<b>.RavDat", "a|b.RavDat"}) {
        TempDir dir;
        writeAll(dir.path() / "first", "old");
        const FileReplacement files[] = {{dir.path() / "first", "new"}, {dir.path() / name, "x"}};
        const Status s = replaceFilesTogether(files);
        EXPECT_NE(s.reason().find("Windows does not allow the name"), std::string::npos)
            << name << ": " << s.reason();
        EXPECT_EQ(readAll(dir.path() / "first"), "old") << name;
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"first"}) << name;
    }
#endif
}

TEST(AtomicFile, NewFileGetsTheContentsAndTheUsualModeAndNothingIsLeftBeside) {
#ifdef _WIN32
    GTEST_SKIP() << kWindowsHasNoFileModes;
#else
    TempDir dir;
    // With umask 022 the expected mode of a new file is 0644: read-write for the owner, read-only
    // for everyone else.
    const UmaskGuard mask(022);
    const fs::path file = dir.path() / "Quelm.ini";
    ASSERT_TRUE(replaceFileContents(file, std::string("a\0b\r\n", 5)).ok());
    EXPECT_EQ(readAll(file), std::string("a\0b\r\n", 5));
    EXPECT_EQ(modeOf(file), 0644u);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Quelm.ini"});

    // Empty contents are a valid replacement too.
    ASSERT_TRUE(replaceFileContents(file, "").ok());
    EXPECT_EQ(readAll(file), "");
#endif
}

TEST(AtomicFile, AReplacedFileKeepsItsAttributes) {
#ifndef _WIN32
    GTEST_SKIP() << "POSIX files have modes instead: AReplacedFileKeepsItsMode";
#else
    TempDir dir;
    const fs::path file = dir.path() / "Quelm.ini";
    writeAll(file, "old");
    // The old file is marked hidden; the file that takes its name must carry the attribute over.
    ASSERT_NE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN), 0);
    ASSERT_TRUE(replaceFileContents(file, "new").ok());
    EXPECT_EQ(readAll(file), "new");
    EXPECT_NE(::GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
#endif
}

TEST(AtomicFile, AReplacedFileKeepsItsMode) {
#ifdef _WIN32
    GTEST_SKIP() << kWindowsHasNoFileModes;
#else
    // Private, group-readable, group-writable and executable modes: each must survive the swap of
    // the file.
    for (const unsigned mode : {0600u, 0640u, 0664u, 0755u}) {
        TempDir dir;
        const fs::path file = dir.path() / "f";
        writeAll(file, "old");
        ::chmod(file.c_str(), mode);
        ASSERT_TRUE(replaceFileContents(file, "new").ok()) << std::oct << mode;
        EXPECT_EQ(readAll(file), "new");
        EXPECT_EQ(modeOf(file), mode) << std::oct << mode;
    }
#endif
}

TEST(AtomicFile, ALinkIsWrittenThroughAndStaysALink) {
#ifdef _WIN32
    GTEST_SKIP() << kWindowsHasNoSymlinks;
#else
    TempDir dir;
    fs::create_directory(dir.path() / "real");
    const fs::path target = dir.path() / "real" / "settings.ini";
    writeAll(target, "old");
    ::chmod(target.c_str(), 0600);
    struct Case {
        const char* name;
        fs::path pointsAt;
    };
    // absolute and relative point at the real file; chained points at the absolute link, so it
    // takes two hops to reach the file.
    const Case cases[] = {
        {"absolute", target},
        {"relative", fs::path("real") / "settings.ini"},
        {"chained", dir.path() / "absolute"},
    };
    for (const auto& c : cases) {
        fs::create_symlink(c.pointsAt, dir.path() / c.name);
    }
    // After each save the name is still a link and the real file holds the text with its 0600
    // mode. So the write went through to the final target rather than putting a plain file over
    // the link.
    for (const auto& c : cases) {
        const std::string text = std::string("via ") + c.name;
        ASSERT_TRUE(replaceFileContents(dir.path() / c.name, text).ok()) << c.name;
        EXPECT_TRUE(fs::is_symlink(dir.path() / c.name)) << c.name;
        EXPECT_EQ(readAll(target), text) << c.name;
        EXPECT_EQ(modeOf(target), 0600u) << c.name;
    }
    // No temporary is left in the real file's folder either.
    EXPECT_EQ(namesIn(dir.path() / "real"), std::vector<std::string>{"settings.ini"});

    // A link to a file not yet there creates that file.
    fs::create_symlink("real/later.ini", dir.path() / "dangling");
    // The link's relative target is resolved from the link's own folder, so the new file appears
    // at real/later.ini.
    ASSERT_TRUE(replaceFileContents(dir.path() / "dangling", "x").ok());
    EXPECT_EQ(readAll(dir.path() / "real" / "later.ini"), "x");

    // Two links pointing at each other have no final target; the save fails and its reason
    // mentions the loop.
    fs::create_symlink("loop2", dir.path() / "loop1");
    fs::create_symlink("loop1", dir.path() / "loop2");
    const Status looped = replaceFileContents(dir.path() / "loop1", "x");
    EXPECT_FALSE(looped.ok());
    EXPECT_NE(looped.reason().find("loop"), std::string::npos) << looped.reason();
#endif
}

TEST(AtomicFile, ALinkPlantedAtAnOldTemporaryNameIsNotFollowed) {
#ifdef _WIN32
    GTEST_SKIP() << kWindowsHasNoSymlinks;
#else
    TempDir dir;
    const fs::path victim = dir.path() / "victim";
    writeAll(victim, "precious");
    // A link sits at the target's name plus .tmp and points at another file. The save must not
    // write through it, so victim keeps its bytes.
    fs::create_symlink(victim, dir.path() / "Quelm.ini.tmp");
    ASSERT_TRUE(replaceFileContents(dir.path() / "Quelm.ini", "settings").ok());
    EXPECT_EQ(readAll(victim), "precious");
    EXPECT_EQ(readAll(dir.path() / "Quelm.ini"), "settings");
#endif
}

TEST(AtomicFile, RefusalsLeaveTheOldFileAndNoTemporaryFile) {
    struct Case {
        const char* what;
        // make builds the situation in a fresh folder and returns the path to save to.
        std::function<fs::path(const fs::path&)> make; // gives the target
        const char* reasonHas;
    };
    const Case cases[] = {
        {"read-only file",
         [](const fs::path& d) {
             writeAll(d / "f", "old");
             makeReadOnly(d / "f");
             return d / "f";
         },
         "read-only"},
        {"a folder",
         [](const fs::path& d) {
             fs::create_directory(d / "f");
             return d / "f";
         },
         "not a regular file"},
        {"missing folder", [](const fs::path& d) { return d / "none" / "f"; },
         "folder does not exist"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const fs::path target = c.make(dir.path());
        const auto before = namesIn(dir.path());
        // A folder or a missing path has no old text; only a regular file is compared afterwards.
        const std::string oldText = fs::is_regular_file(target) ? readAll(target) : "";
        const Status s = replaceFileContents(target, "new");
        ASSERT_FALSE(s.ok()) << c.what;
        EXPECT_NE(s.reason().find(c.reasonHas), std::string::npos) << c.what << ": " << s.reason();
        // The reason must name the full target path and end as a sentence with a full stop.
        EXPECT_NE(s.reason().find(target.string()), std::string::npos) << s.reason();
        EXPECT_EQ(s.reason().back(), '.') << "a sentence: " << s.reason();
        // A listing equal to the one before means no temporary was left behind.
        EXPECT_EQ(namesIn(dir.path()), before) << c.what;
        if (fs::is_regular_file(target)) {
            EXPECT_EQ(readAll(target), oldText) << c.what;
        }
    }
}

TEST(AtomicFile, AnOrdinaryUserIsRefusedWhatTheSystemForbids) {
#ifdef _WIN32
    GTEST_SKIP() << kWindowsHasNoFileModes;
#else
    TempDir dir;
    const fs::path own = dir.path() / "own";
    fs::create_directory(own);
    const fs::path others = dir.path() / "others";
    fs::create_directory(others);
    writeAll(others / "f", "theirs");
    ::chmod((others / "f").c_str(), 0666); // writable in place, but not replaceable
    writeAll(own / "foreign", "root's");
    ::chmod(own.c_str(), 0755);
    // The first two cases need files owned by a user other than the one the body runs as. Such
    // files exist only when the test itself runs as root; otherwise only the read-only-folder case
    // runs.
    const bool asNobody = runningAsRoot();
    const std::string outcome = runAsOrdinaryUser(
        [&]() -> std::string {
            // The body collects failure lines instead of asserting, because it runs apart from the
            // test's own checks. An empty string means every check held.
            std::string failures;
            if (asNobody) {
                // The folder "others" stays root's: not writable for this user.
                const Status s = replaceFileContents(others / "f", "mine");
                if (s.ok() || s.reason().find("is not writable") == std::string::npos) {
                    failures += "unwritable folder: '" + s.reason() + "'\n";
                }
                if (readAll(others / "f") != "theirs") {
                    failures += "unwritable folder: file changed\n";
                }
                // A file of someone else's in the user's own folder, writable only by them.
                const Status f = replaceFileContents(own / "foreign", "mine");
                if (f.ok() || f.reason().find("read-only") == std::string::npos) {
                    failures += "foreign file: '" + f.reason() + "'\n";
                }
            }
            ::chmod(own.c_str(), 0555);
            // With own at 0555 not even its owner can create a file in it, so a save of a new file
            // must be refused as not writable.
            const Status r = replaceFileContents(own / "new", "x");
            if (r.ok() || r.reason().find("is not writable") == std::string::npos) {
                failures += "read-only folder: '" + r.reason() + "'\n";
            }
            ::chmod(own.c_str(), 0755);
            return failures;
        },
        {own});
    EXPECT_EQ(outcome, "");
    if (asNobody) {
        EXPECT_EQ(readAll(own / "foreign"), "root's");
    }
    // own holds only foreign afterwards: no new file and no temporary from any refused save.
    EXPECT_EQ(namesIn(own), std::vector<std::string>{"foreign"});
#endif
}

TEST(AtomicFile, AFailedWriteMidwayKeepsTheOldFileAndRemovesTheTemporary) {
#ifdef _WIN32
    GTEST_SKIP() << kWindowsHasNoFileSizeLimit;
#else
    TempDir dir;
    const fs::path file = dir.path() / "f";
    writeAll(file, "old");
    // A file size limit makes the write fail partway, as a full disk would.
    const std::string outcome = runAsOrdinaryUser(
        [&]() -> std::string {
            // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing
            // the process.
            std::signal(SIGXFSZ, SIG_IGN);
            // A 1 KiB limit against 1 MiB of contents, so the write fails after the first kilobyte
            // of the temporary.
            const rlimit limit{1024, 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const Status s = replaceFileContents(file, std::string(1 << 20, 'x'));
            if (s.ok()) {
                return "reported success";
            }
            return s.reason().find("Could not save") == 0 ? "" : "reason: " + s.reason();
        },
        {dir.path(), file});
    EXPECT_EQ(outcome, "");
    // The old contents and a folder holding only f show the partly written temporary was removed.
    EXPECT_EQ(readAll(file), "old");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"f"});
#endif
}

// Leftovers of the temporary-name pattern, stale or fresh, and names that only resemble it.
void plantTemporaryNames(const fs::path& folder) {
    // An hour back is past the ten-minute age the cleanup tests pass. The in-flight file is
    // written without a date change, so it stays fresh.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const auto writeOld = [&](const char* name) {
        writeAll(folder / name, "stale");
        fs::last_write_time(folder / name, old);
    };
    // Only this name both fits the pattern and is older than the limit, so only it may be removed.
    writeOld(".quelm-aaaaaaaaaaaa.tmp");
    writeAll(folder / ".quelm-bbbbbbbbbbbb.tmp", "in flight");
    // Not the pattern: other lengths, other letters, another ending, someone else's.
    writeOld(".quelm-note.tmp");
    writeOld(".quelm-ABCDEFGHIJKL.tmp");
    writeOld(".quelm-dddddddddddd.tmpx");
    writeOld("quelm-eeeeeeeeeeee.tmp");
}

TEST(AtomicFile, StaleTemporaryFilesAreRemovedButNotFreshOnes) {
    TempDir dir;
    const fs::path file = dir.path() / "Quelm.ini";
    writeAll(file, "settings");
    plantTemporaryNames(dir.path());

    removeStaleTemporaryFiles(file, std::chrono::minutes(10));
    // Everything planted remains except the stale name of the pattern; the list is sorted as
    // namesIn sorts.
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{".quelm-ABCDEFGHIJKL.tmp", ".quelm-bbbbbbbbbbbb.tmp",
                                        ".quelm-dddddddddddd.tmpx", ".quelm-note.tmp", "Quelm.ini",
                                        "quelm-eeeeeeeeeeee.tmp"}));
}

TEST(AtomicFile, StaleTemporaryFilesAreRemovedButNotFreshOnesNorLinks) {
#ifdef _WIN32
    GTEST_SKIP() << kWindowsHasNoSymlinks;
#else
    TempDir dir;
    const fs::path file = dir.path() / "Quelm.ini";
    writeAll(file, "settings");
    writeAll(dir.path() / "victim", "precious");
    plantTemporaryNames(dir.path());
    // A link with a pattern name must remain, and victim must keep its contents.
    fs::create_symlink(dir.path() / "victim", dir.path() / ".quelm-cccccccccccc.tmp");

    removeStaleTemporaryFiles(file, std::chrono::minutes(10));
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{".quelm-ABCDEFGHIJKL.tmp", ".quelm-bbbbbbbbbbbb.tmp",
                                        ".quelm-cccccccccccc.tmp", ".quelm-dddddddddddd.tmpx",
                                        ".quelm-note.tmp", "Quelm.ini", "quelm-eeeeeeeeeeee.tmp",
                                        "victim"}));
    EXPECT_EQ(readAll(dir.path() / "victim"), "precious");
#endif
}

// A killed replacement leaves a file of the pattern the cleanup removes.
TEST(AtomicFile, TheTemporaryFileOfAReplacementIsWhatTheCleanupRemoves) {
#ifdef _WIN32
    GTEST_SKIP() << kWindowsHasNoFileSizeLimit;
#else
    TempDir dir;
    const fs::path file = dir.path() / "f";
    const std::string outcome = runAsOrdinaryUser(
        [&]() -> std::string {
            // At its default action SIGXFSZ ends the process, so the save dies midway with its
            // temporary on disk; the zero core limit stops a core file from being written.
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            const rlimit limit{1024, 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            (void)replaceFileContents(file, std::string(1 << 20, 'x')); // killed midway
            return "not killed";
        },
        {dir.path()});
    // Any outcome other than "not killed" means the body was ended by the signal.
    EXPECT_NE(outcome, "not killed");
    const auto left = namesIn(dir.path());
    // Exactly one file remains, so the killed save's temporary is the only thing in the folder.
    ASSERT_EQ(left.size(), 1u) << outcome;
    // The leftover is dated an hour back so the ten-minute cleanup counts it as stale.
    fs::last_write_time(dir.path() / left[0],
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    removeStaleTemporaryFiles(file, std::chrono::minutes(10));
    // An empty folder shows the leftover has the name pattern the cleanup removes.
    EXPECT_TRUE(namesIn(dir.path()).empty()) << left[0];
#endif
}

// At the next start a program clears what a save killed midway left, at any age, and
// spares the temporary file of a save that is running in another program this moment.
TEST(AtomicFile, TheCleanupAtAStartSparesOnlyATemporaryFileBeingWritten) {
#ifdef _WIN32
    GTEST_SKIP() << "a Windows file being written cannot be removed at all";
#else
    TempDir dir;
    const fs::path target = dir.path() / "26-12-13 19.10.34.RavDat";
    const fs::path abandoned = dir.path() / ".quelm-aaaaaaaaaaaa.tmp";
    writeAll(abandoned, "killed midway");
    // The abandoned file is dated kAbandonedTemporaryAge back; the running save's temporary keeps
    // its current time.
    fs::last_write_time(abandoned, fs::file_time_type::clock::now() - kAbandonedTemporaryAge);
    Result<PendingReplacement> running = PendingReplacement::check(target, target);
    ASSERT_TRUE(running.ok()) << running.reason();
    // prepare writes the contents to a temporary, and claimName later gives that temporary the
    // target name.
    ASSERT_TRUE(running->prepare("in flight").ok());

    // Age zero, as at a start, treats every pattern file as stale; only the temporary of a save
    // still in progress may remain.
    removeStaleTemporaryFiles(target, fs::file_time_type::duration::zero());
    const std::vector<std::string> left = namesIn(dir.path());
    ASSERT_EQ(left.size(), 1u);
    // The one file left is not the abandoned one, so it is the running save's temporary.
    EXPECT_NE(left[0], abandoned.filename().string());
    const Result<bool> claimed = running->claimName();
    // claimName still succeeds after the cleanup, so the temporary it needs was spared.
    ASSERT_TRUE(claimed.ok() && claimed.value()) << claimed.reason();
    EXPECT_EQ(readAll(target), "in flight");
#endif
}

TEST(AtomicFile, AnyNameTheSystemAllowsCanBeReplaced) {
    TempDir dir;
    // A name of exactly kLongestFileName characters must save and then save again. No step may
    // need a longer name derived from it.
    const fs::path longest = dir.path() / std::string(kLongestFileName, 'n');
    ASSERT_TRUE(replaceFileContents(longest, "new").ok());
    ASSERT_TRUE(replaceFileContents(longest, "newer").ok());
    EXPECT_EQ(readAll(longest), "newer");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{longest.filename().string()});

    // One character more is refused with a reason, and nothing is added to the folder.
    const Status tooLong =
        replaceFileContents(dir.path() / std::string(kLongestFileName + 1, 'n'), "x");
    EXPECT_NE(tooLong.reason().find("the name is too long"), std::string::npos) << tooLong.reason();
    EXPECT_EQ(namesIn(dir.path()).size(), 1u);
}

TEST(AtomicFile, FilesReplacedTogetherChangeAllOrNone) {
    struct Case {
        const char* what;
        // makeSecond builds the second target; in every case the first, a, is a plain writable
        // file with old contents.
        std::function<fs::path(const fs::path&)> makeSecond; // gives the second target
        const char* reasonHas;
    };
    const Case cases[] = {
        {"read-only file",
         [](const fs::path& d) {
             writeAll(d / "b", "old b");
             makeReadOnly(d / "b");
             return d / "b";
         },
         "read-only"},
        {"a folder",
         [](const fs::path& d) {
             fs::create_directory(d / "b");
             return d / "b";
         },
         "not a regular file"},
        {"name too long",
         [](const fs::path& d) { return d / std::string(kLongestFileName + 1, 'b'); },
         "the name is too long"},
        {"missing folder", [](const fs::path& d) { return d / "none" / "b"; },
         "folder does not exist"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        writeAll(dir.path() / "a", "old a");
        const fs::path second = c.makeSecond(dir.path());
        const auto before = namesIn(dir.path());
        // The bad file comes second, so its failure must undo or prevent the change to a, which
        // alone would have succeeded.
        const FileReplacement files[] = {{dir.path() / "a", "new a"}, {second, "new b"}};
        const Status s = replaceFilesTogether(files);
        ASSERT_FALSE(s.ok()) << c.what;
        EXPECT_NE(s.reason().find(c.reasonHas), std::string::npos) << c.what << ": " << s.reason();
        EXPECT_EQ(readAll(dir.path() / "a"), "old a") << c.what;
        EXPECT_EQ(namesIn(dir.path()), before) << c.what;
    }

    // Both succeed, including b, which did not exist before.
    TempDir dir;
    writeAll(dir.path() / "a", "old a");
    const FileReplacement files[] = {{dir.path() / "a", "new a"}, {dir.path() / "b", "new b"}};
    ASSERT_TRUE(replaceFilesTogether(files).ok());
    EXPECT_EQ(readAll(dir.path() / "a"), "new a");
    EXPECT_EQ(readAll(dir.path() / "b"), "new b");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a", "b"}));
}

TEST(AtomicFile, NewFilesAreNeverPutOverAnythingAndATakenNameLeavesNoneOfThem) {
    struct Case {
        const char* what;
        // occupy puts something at b before the call.
        std::function<void(const fs::path&)> occupy; // puts something at the second name
    };
    // A dangling link counts as taken even though nothing exists at its target.
    const Case cases[] = {
        {"a file", [](const fs::path& b) { writeAll(b, "theirs"); }},
        {"a folder", [](const fs::path& b) { fs::create_directory(b); }},
#ifndef _WIN32
        {"a dangling link", [](const fs::path& b) { fs::create_symlink("nowhere", b); }},
#endif
    };
    for (const auto& c : cases) {
        TempDir dir;
        c.occupy(dir.path() / "b");
        const auto before = namesIn(dir.path());
        const FileReplacement files[] = {{dir.path() / "a", "new a"}, {dir.path() / "b", "new b"}};
        const Result<NewFiles> written = writeNewFilesTogether(files);
        // ok with Taken means a taken name is an outcome, not a failure; the unchanged listing
        // shows a was not created either.
        ASSERT_TRUE(written.ok()) << c.what << ": " << written.reason();
        EXPECT_EQ(written.value(), NewFiles::Taken) << c.what;
        EXPECT_EQ(namesIn(dir.path()), before) << c.what;
    }

    TempDir dir;
    const FileReplacement files[] = {{dir.path() / "a", "new a"}, {dir.path() / "b", "new b"}};
    const Result<NewFiles> written = writeNewFilesTogether(files);
    ASSERT_TRUE(written.ok()) << written.reason();
    EXPECT_EQ(written.value(), NewFiles::Written);
    EXPECT_EQ(readAll(dir.path() / "a"), "new a");
    EXPECT_EQ(readAll(dir.path() / "b"), "new b");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a", "b"}));
}

// Another program saves under the name after it was found free and before the new file
// gets it: that program's file stays, and the new file is not left anywhere.
TEST(AtomicFile, ANameTakenWhileTheNewFileIsWrittenIsLeftToItsTaker) {
    TempDir dir;
    const fs::path target = dir.path() / "26-12-13 19.10.34.RavDat";
    // The other program's file appears at the target between prepare and claimName.
    Result<PendingReplacement> pending = PendingReplacement::check(target, target);
    ASSERT_TRUE(pending.ok()) << pending.reason();
    ASSERT_TRUE(pending->prepare("ours").ok());
    writeAll(target, "theirs");
    const Result<bool> claimed = pending->claimName();
    ASSERT_TRUE(claimed.ok()) << claimed.reason();
    // The result is false rather than a failure: the name is taken, and the prepared file is not
    // put over it.
    EXPECT_FALSE(claimed.value());
    // Assigning a failure ends the pending replacement; its temporary must be gone afterwards, as
    // the listing shows.
    pending = Status::failure("dropped");
    EXPECT_EQ(readAll(target), "theirs");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{target.filename().string()}));
}

TEST(AtomicFile, FilesReplacedTogetherKeepTheirModes) {
#ifdef _WIN32
    GTEST_SKIP() << kWindowsHasNoFileModes;
#else
    TempDir dir;
    writeAll(dir.path() / "a", "old a");
    ::chmod((dir.path() / "a").c_str(), 0600);
    const FileReplacement files[] = {{dir.path() / "a", "new a"}, {dir.path() / "b", "new b"}};
    ASSERT_TRUE(replaceFilesTogether(files).ok());
    // a keeps its 0600 mode through the joint replacement; b is new.
    EXPECT_EQ(modeOf(dir.path() / "a"), 0600u);
#endif
}

TEST(AtomicFile, FilesReplacedTogetherOnAFullDiskChangeNone) {
#ifdef _WIN32
    GTEST_SKIP() << kWindowsCannotMountATmpfs;
#else
    // A 64 KiB tmpfs; where it cannot be mounted the test is skipped with the reason.
    SmallTmpfs disk(64 * 1024);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.whyNot();
    }
    const fs::path folder = disk.path() / "files";
    fs::create_directory(folder);
    writeAll(folder / "a", "old a");
    writeAll(folder / "b", "old b");
    // Room for the first new file only; the page of the old first file would not hold
    // the second either.
    const std::string newA(2 * SmallTmpfs::pageSize(), 'a');
    const std::string newB(2 * SmallTmpfs::pageSize(), 'b');
    // Leaves just enough free pages for newA, so the first temporary fits and the second runs out
    // of space.
    ASSERT_TRUE(disk.leaveFreePages(SmallTmpfs::pagesFor(newA.size())));
    const FileReplacement files[] = {{folder / "a", newA}, {folder / "b", newB}};
    const Status s = replaceFilesTogether(files);
    ASSERT_FALSE(s.ok());
    // The failure is reported as a full disk, both old files keep their contents, and no temporary
    // remains.
    EXPECT_NE(s.reason().find("the disk is full"), std::string::npos) << s.reason();
    EXPECT_EQ(readAll(folder / "a"), "old a");
    EXPECT_EQ(readAll(folder / "b"), "old b");
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"a", "b"}));
#endif
}

} // namespace
} // namespace quelm::test
