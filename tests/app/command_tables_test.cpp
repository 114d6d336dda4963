/*
 * Pins the static command tables and the router's behaviour. The menu, toolbar and accelerator
 * tables are each flattened in declaration order and compared whole, so any reordering, renamed
 * text, changed id or moved separator fails. Accelerators map to ids, acceleratorTarget redirects
 * framework ids to the app's own commands, and menuItemKeys gives a menu item the first key bound
 * to its command. CommandRouter holds one handler per command, made of run, enabled and checked
 * callbacks. A command with no handler reports disabled and does not run.
 */
#include "core/app/command_router.h"
#include "core/resources/menu_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quelm {
namespace {

// One menu item flattened together with its menu's title. The defaulted == lets whole vectors be
// compared, and the operator<< below lets gtest print a mismatching row.
struct Row {
    std::string menu;
    std::string item;
    CommandId id;
    bool separatorBefore;

    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Row& r) {
    // A trailing " |" marks a row that has a separator above it.
    return os << r.menu << " / " << r.item << " " << r.id << (r.separatorBefore ? " |" : "");
}

TEST(CommandTables, MenuTextsIdsAndSeparators) {
    // separatorBefore marks a separator above the item, so Stop, Duct Traverse and Fit Y Axis each
    // begin a new group under RealTime.
    const std::vector<Row> expected{
        {"&File(f)", "&Save", 32814, false},
        {"&File(f)", "&Open", 32827, false},
        {"&File(f)", "&Print", 57607, false},
        {"&File(f)", "Export\u2026", 32905, false},
        {"&File(f)", "&Exit", 57665, false},
        {"&RealTime(R)", "&Run", 32771, false},
        {"&RealTime(R)", "&Stop", 32772, true},
        {"&RealTime(R)", "&UndoZoom", 32811, false},
        {"&RealTime(R)", "&Duct Traverse\u2026", 32900, true},
        {"&RealTime(R)", "&Fit Y Axis", 32901, true},
        {"&RealTime(R)", "S&tatistics\u2026", 32902, false},
        {"&COM Port", "&COM1", 32783, false},
        {"&COM Port", "&COM2", 32784, true},
        {"&COM Port", "&COM3", 32785, true},
        {"&COM Port", "&COM4", 32786, true},
        {"&COM Port", "&Other COM", 32817, true},
        {"&COM Port", "Serial &Devices", 32906, true},
        {"&Help(H)", "&About Quelm...", 57664, false},
        {"&Help(H)", "&Contents", 32779, true},
    };
    std::vector<Row> actual;
    for (const MenuDef& menu : mainMenu()) {
        for (const MenuItemDef& item : menu.items) {
            actual.push_back({menu.title, item.text, item.id, item.separatorBefore});
        }
    }
    EXPECT_EQ(actual, expected);
}

TEST(CommandTables, ToolBarButtonsInOrderWithTheirTips) {
    const std::vector<std::pair<CommandId, std::string>> expected{
        {32814, "Save"},  {32827, "Open"},     {32771, "Start"}, {32772, "Stop"},
        {57607, "Print"}, {32811, "UndoZoom"}, {32779, "Help"},
    };
    std::vector<std::pair<CommandId, std::string>> actual;
    for (const ToolBarButtonDef& b : toolBarButtons()) {
        actual.emplace_back(b.id, b.toolTip);
    }
    EXPECT_EQ(actual, expected);
}

TEST(CommandTables, AcceleratorsAndWhatTheyRun) {
    // One id can have several keys. For example, Ctrl+Z and Alt+Backspace both map to 57643, and
    // Ctrl+X and Shift+Del both map to 57635.
    const std::vector<std::pair<std::string, CommandId>> expected{
        {"Ctrl+N", 57600}, {"Ctrl+O", 57601},        {"Ctrl+S", 57603}, {"Ctrl+P", 57607},
        {"Ctrl+Z", 57643}, {"Alt+Backspace", 57643}, {"Ctrl+X", 57635}, {"Shift+Del", 57635},
        {"Ctrl+C", 57634}, {"Ctrl+Ins", 57634},      {"Ctrl+V", 57637}, {"Shift+Ins", 57637},
        {"F6", 57680},     {"Shift+F6", 57681},      {"F1", 32779},     {"Ctrl+F", 32901},
        {"Ctrl+T", 32902},
    };
    std::vector<std::pair<std::string, CommandId>> actual;
    for (const AcceleratorDef& a : accelerators()) {
        actual.emplace_back(a.keys, a.id);
    }
    EXPECT_EQ(actual, expected);

    // Ctrl+O, Ctrl+S and Ctrl+P run what File > Open, Save and Print run.
    EXPECT_EQ(acceleratorTarget(cmd::kFrameworkOpen), cmd::kOpen);
    EXPECT_EQ(acceleratorTarget(cmd::kFrameworkSave), cmd::kSave);
    EXPECT_EQ(acceleratorTarget(cmd::kPrint), cmd::kPrint);
    EXPECT_EQ(acceleratorTarget(cmd::kEditCopy), cmd::kEditCopy);
}

TEST(CommandTables, MenuItemsShowTheFirstKeyOfTheirCommand) {
    const std::vector<std::pair<CommandId, std::string>> keyed{
        {cmd::kSave, "Ctrl+S"},     {cmd::kOpen, "Ctrl+O"},     {cmd::kPrint, "Ctrl+P"},
        {cmd::kHelpContents, "F1"}, {cmd::kFitYAxis, "Ctrl+F"}, {cmd::kStatistics, "Ctrl+T"},
    };
    // Every item in every menu is checked. An item whose command has no key must get nullptr, and
    // an item with a key must get exactly the listed one.
    for (const MenuDef& menu : mainMenu()) {
        for (const MenuItemDef& item : menu.items) {
            const auto it = std::find_if(keyed.begin(), keyed.end(),
                                         [&](const auto& k) { return k.first == item.id; });
            const char* keys = menuItemKeys(item.id);
            if (it == keyed.end()) {
                EXPECT_EQ(keys, nullptr) << item.text;
            } else {
                ASSERT_NE(keys, nullptr) << item.text;
                EXPECT_EQ(keys, it->second) << item.text;
            }
        }
    }
    // kEditCopy is on no menu, but it has both Ctrl+C and Ctrl+Ins; the first key in the table is
    // returned.
    EXPECT_STREQ(menuItemKeys(cmd::kEditCopy), "Ctrl+C") << "the first of its two keys";
}

TEST(CommandRouter, UnhandledCommandsAreDisabledAndDoNothing) {
    CommandRouter router;
    EXPECT_FALSE(router.state(cmd::kSave).enabled);
    EXPECT_FALSE(router.execute(cmd::kSave));
}

TEST(CommandRouter, RunsOnlyEnabledCommandsAndReportsMarks) {
    CommandRouter router;
    int runs = 0;
    bool enabled = false;
    // The handler holds run, enabled and checked callbacks in that order. The checked mark is
    // reported even while the command is disabled.
    router.setHandler(cmd::kCom2, {[&] { ++runs; }, [&] { return enabled; }, [] { return true; }});
    // execute returns false and does not run the callback while enabled is false.
    EXPECT_FALSE(router.execute(cmd::kCom2));
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(router.state(cmd::kCom2).checked);

    enabled = true;
    EXPECT_TRUE(router.execute(cmd::kCom2));
    EXPECT_EQ(runs, 1);

    // An empty handler replaces the old one, so the command reports disabled again.
    router.setHandler(cmd::kCom2, {});
    EXPECT_FALSE(router.state(cmd::kCom2).enabled);
}

} // namespace
} // namespace quelm
