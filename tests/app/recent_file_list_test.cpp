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
    EXPECT_EQ(list.entries(), (Paths{"e.RavDat", "d.RavDat", "c.RavDat", "b.RavDat"}));

    list.add("c.RavDat");
    EXPECT_EQ(list.entries(), (Paths{"c.RavDat", "e.RavDat", "d.RavDat", "b.RavDat"}));

    list.add("");
    EXPECT_EQ(list.entries().size(), 4u);
}

TEST(RecentFileList, AssignKeepsTheStoredOrderAndSkipsGaps) {
    RecentFileList list;
    list.assign({"x", "", "y", "x", "z", "w"});
    EXPECT_EQ(list.entries(), (Paths{"x", "y", "z", "w"}));
}

} // namespace
} // namespace quelm
