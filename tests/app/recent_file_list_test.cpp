/*
 * Checks the list behind the File menu's recent files. `add` puts a path on top and moves an
 * already listed path up instead of repeating it. Past four entries, the oldest is dropped.
 * `assign` loads a stored order and skips empty and repeated entries, and `remove` takes one path
 * out. `recentFileMenuTexts` turns the list into "&N name" labels.
 */
#include "core/app/recent_file_list.h"

#include <gtest/gtest.h>

namespace quelm {
namespace {

using Paths = std::vector<std::string>;

TEST(RecentFileList, KeepsFourMostRecentFirstEachOnce) {
    RecentFileList list;
    for (const char* p : {"a.RavDat", "b.RavDat", "c.RavDat", "d.RavDat", "e.RavDat"}) {
        list.add(p);
    }
    // Five adds leave four entries, newest first. "a.RavDat", the first added, is pushed out.
    EXPECT_EQ(list.entries(), (Paths{"e.RavDat", "d.RavDat", "c.RavDat", "b.RavDat"}));

    // Adding a listed path moves it to the top. The count stays at 4 and "c.RavDat" appears only
    // once.
    list.add("c.RavDat");
    EXPECT_EQ(list.entries(), (Paths{"c.RavDat", "e.RavDat", "d.RavDat", "b.RavDat"}));

    // An empty path is ignored: the list still holds four entries.
    list.add("");
    EXPECT_EQ(list.entries().size(), 4u);
}

TEST(RecentFileList, AssignKeepsTheStoredOrderAndSkipsGaps) {
    RecentFileList list;
    // The empty entry is skipped and the second "x" is dropped, so the first "x" keeps its place.
    // That leaves x, y, z, w.
    list.assign({"x", "", "y", "x", "z", "w"});
    EXPECT_EQ(list.entries(), (Paths{"x", "y", "z", "w"}));
}

// What the File menu's list does as files are opened, saved and found missing.
TEST(RecentFileList, OpenedAndSavedFilesGoToTheTopAndAMissingOneLeaves) {
    enum class Event { Opened, Saved, Missing };
    struct Case {
        const char* what;
        Paths before;
        Event event;
        const char* file;
        Paths after;
    };
    const Case cases[] = {
        {"the first file", {}, Event::Opened, "/d/a.RavDat", {"/d/a.RavDat"}},
        {"a save goes first",
         {"/d/a.RavDat", "/d/b.RavDat"},
         Event::Saved,
         "/d/c.RavDat",
         {"/d/c.RavDat", "/d/a.RavDat", "/d/b.RavDat"}},
        {"a listed file moves up, once",
         {"/d/a.RavDat", "/d/b.RavDat", "/d/c.RavDat"},
         Event::Opened,
         "/d/c.RavDat",
         {"/d/c.RavDat", "/d/a.RavDat", "/d/b.RavDat"}},
        {"the fifth pushes the oldest out",
         {"/d/a.RavDat", "/d/b.RavDat", "/d/c.RavDat", "/d/d.RavDat"},
         Event::Saved,
         "/d/e.RavDat",
         {"/d/e.RavDat", "/d/a.RavDat", "/d/b.RavDat", "/d/c.RavDat"}},
        {"a missing file leaves, the rest move up",
         {"/d/a.RavDat", "/d/b.RavDat", "/d/c.RavDat"},
         Event::Missing,
         "/d/b.RavDat",
         {"/d/a.RavDat", "/d/c.RavDat"}},
        {"a file not listed changes nothing",
         {"/d/a.RavDat"},
         Event::Missing,
         "/d/z.RavDat",
         {"/d/a.RavDat"}},
        {"same name, other folder: both stay",
         {"/d/a.RavDat"},
         Event::Opened,
         "/e/a.RavDat",
         {"/e/a.RavDat", "/d/a.RavDat"}},
    };
    // Each case starts from a fresh list loaded by `assign`. Missing events call `remove`; Opened
    // and Saved both call `add`.
    for (const Case& c : cases) {
        RecentFileList list;
        list.assign(c.before);
        if (c.event == Event::Missing) {
            list.remove(c.file);
        } else {
            list.add(c.file);
        }
        EXPECT_EQ(list.entries(), c.after) << c.what;
    }
}

TEST(RecentFileList, MenuTextsAreNumberedNamesWithWholePathsOnlyWhereNamesRepeat) {
    struct Case {
        Paths entries;
        std::vector<std::string> texts;
    };
    // A whole path appears only for names that repeat, as with the two "run.RavDat" entries, while
    // "other.CH4" stays bare. An "&" in a name is doubled to "&&", so the menu shows it literally
    // and does not take it as a mnemonic.
    const Case cases[] = {
        {{}, {}},
        {{"/home/u/Documents/Quelm/hall.RavDat", "/mnt/stick/26-12-06 15.45.14.RavDat"},
         {"&1 hall.RavDat", "&2 26-12-06 15.45.14.RavDat"}},
        {{"/a/run.RavDat", "/b/run.RavDat", "/b/other.CH4"},
         {"&1 /a/run.RavDat", "&2 /b/run.RavDat", "&3 other.CH4"}},
        {{"/a/R&D.RavDat"}, {"&1 R&&D.RavDat"}},
        // A name's bytes that are not UTF-8 stay as they are.
        {{"/a/caf\xC3\xA9 \x80.RavDat"}, {"&1 caf\xC3\xA9 \x80.RavDat"}},
    };
    for (const Case& c : cases) {
        RecentFileList list;
        list.assign(c.entries);
        EXPECT_EQ(recentFileMenuTexts(list), c.texts);
    }
}

} // namespace
} // namespace quelm
