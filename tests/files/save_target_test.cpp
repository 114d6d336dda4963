/*
 * Tests checkSaveTarget, which judges a path ending in .RavDat before anything is written. It
 * returns a Status whose failure reason starts with Cannot save and names the cause. The first
 * test runs a table of folder layouts, each built in a fresh temporary folder, and expects either
 * success or a reason containing the case's text; the .csv export's name next to the data file is
 * judged as well. The second test runs the checks as an ordinary user against a folder and a file
 * that user may not write.
 */
#include "core/saving/save_target.h"

#include "support/as_ordinary_user.h"
#include "support/temp_dir.h"
#include "support/windows_skips.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace quelm::test {
namespace {

namespace fs = std::filesystem;

// Leaves a small file that stands for one already on disk; its contents are never read.
void put(const fs::path& path) {
    std::ofstream(path, std::ios::binary) << "older";
}

TEST(SaveTarget, WhatCannotBeSavedIsRefusedBeforehandWithItsReason) {
    struct Case {
        const char* what;
        const char* target; // inside the test's folder
        std::function<void(const fs::path& dir)> prepare;
        const char* reason; // empty: the target can be saved
    };
    const Case cases[] = {
        {"a new name", "run", [](const fs::path&) {}, ""},
        {"files that may be replaced", "run",
         [](const fs::path& dir) {
             // An existing data file and an existing export are both acceptable to replace.
             put(dir / "run.RavDat");
             put(dir / "run.csv");
         },
         ""},
#ifndef _WIN32 // symbolic links
        {"a link to a file", "run",
         [](const fs::path& dir) {
             put(dir / "real.RavDat");
             // A symbolic link to a file is accepted like the file itself.
             fs::create_symlink(dir / "real.RavDat", dir / "run.RavDat");
         },
         ""},
#endif
        {"a missing folder", "gone/run", [](const fs::path&) {},
         "its folder \"{dir}/gone\" does not exist"},
        {"a file where the folder should be", "file/run",
         [](const fs::path& dir) { put(dir / "file"); }, "\"{dir}/file\" is not a folder"},
        {"the data file's name is a folder", "run",
         [](const fs::path& dir) { fs::create_directory(dir / "run.RavDat"); }, "it is a folder"},
        {"the export's name is a folder", "run",
         [](const fs::path& dir) { fs::create_directory(dir / "run.csv"); },
         "\"{dir}/run.csv\": it is a folder"},
        {"a read-only data file", "run",
         [](const fs::path& dir) {
             put(dir / "run.RavDat");
             // With only owner_read, even the owner may not write, so the check must report
             // read-only.
             fs::permissions(dir / "run.RavDat", fs::perms::owner_read);
         },
         "the file is read-only"},
#ifndef _WIN32 // devices in the file tree
        {"a device", "/dev/null/run", [](const fs::path&) {}, "\"/dev/null\" is not a folder"},
#endif
    };
    // A fresh TempDir for each case keeps one case's files out of the next.
    for (const Case& c : cases) {
        TempDir dir;
        c.prepare(dir.path());
        // An absolute target such as /dev/null/run is used as it is; any other target is put under
        // the test's folder. Either way .RavDat is appended, so run becomes <dir>/run.RavDat.
        const fs::path target = fs::path(c.target).is_absolute()
                                    ? fs::path(c.target).concat(".RavDat")
                                    : dir.path() / (std::string(c.target) + ".RavDat");
        const Status checked = checkSaveTarget(target);
        std::string reason = c.reason;
        // The folder with the system's own separator after it.
        if (const auto at = reason.find("{dir}/"); at != std::string::npos) {
            // The 6 characters replaced are {dir}/. dir / "" gives the folder with a trailing
            // separator, so on Windows the expected text carries a backslash.
            reason.replace(at, 6, (dir.path() / "").string());
        }
        if (reason.empty()) {
            EXPECT_TRUE(checked.ok()) << c.what << ": " << checked.reason();
            continue;
        }
        EXPECT_FALSE(checked.ok()) << c.what;
        // Every refusal must start with this prefix, whatever its cause.
        EXPECT_TRUE(checked.reason().starts_with("Cannot save \"")) << checked.reason();
        // Only a substring is required, so the reason may carry more text around the expected
        // part.
        EXPECT_NE(checked.reason().find(reason), std::string::npos)
            << c.what << ": " << checked.reason();
    }
}

TEST(SaveTarget, FolderAndFileModesAreThoseOfTheUserWhoSaves) {
#ifdef _WIN32
    GTEST_SKIP() << kWindowsHasNoFileModes;
#else
    TempDir dir;
    const fs::path closed = dir.path() / "closed";
    const fs::path open = dir.path() / "open";
    fs::create_directories(closed);
    fs::create_directories(open);
    put(open / "theirs.RavDat");
    // 0555 lets anyone enter and list the folder, but gives no one write permission. Root ignores
    // the mode, so the checks below run as another user.
    ASSERT_EQ(::chmod(closed.c_str(), 0555), 0);
    // Writable by its owner only; the ordinary user below is not its owner.
    ASSERT_EQ(::chmod((open / "theirs.RavDat").c_str(), 0644), 0);

    // The lambda returns an empty string when every check behaves, or a description of the first
    // one that does not.
    const std::string outcome = runAsOrdinaryUser(
        [&]() -> std::string {
            const Status inClosed = checkSaveTarget(closed / "run.RavDat");
            // The reason must name permission, not just fail.
            if (inClosed.ok() ||
                inClosed.reason().find("is not writable (permission was denied)") ==
                    std::string::npos) {
                return "closed folder: " + inClosed.reason();
            }
            // Only where the suite runs as root is the file another user's.
            const Status theirs = checkSaveTarget(open / "theirs.RavDat");
            // When the suite does not run as root, the file belongs to the same user and its
            // outcome is not checked.
            if (runningAsRoot() &&
                (theirs.ok() || theirs.reason().find("read-only") == std::string::npos)) {
                return "a file of another user: " + theirs.reason();
            }
            // A new file in a writable folder must pass.
            const Status fresh = checkSaveTarget(open / "mine.RavDat");
            return fresh.ok() ? "" : "a new file: " + fresh.reason();
        },
        {closed, open});
    EXPECT_EQ(outcome, "");
#endif
}

} // namespace
} // namespace quelm::test
