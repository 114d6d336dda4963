// The statistics window: its summary, its table and Copy.

#include "widgets/realtime/statistics_dialog.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace quelm {
namespace {

// A ready-made two-channel table. The dialog shows these strings as given, so the test checks
// display and copying, not the statistics themselves.
StatisticsTable twoRows() {
    StatisticsTable table;
    table.summary = "2 samples from 2026-12-12T10:20:30 to 2026-12-12T10:20:35 (5 s)";
    table.header = {"Channel", "Unit", "Min", "Mean", "Max", "SD", "Readings", "No reading"};
    table.rows = {{"AirT", "\u00B0C", "20.0", "20.50", "21.0", "0.71", "2", "0"},
                  {"CFM", "CFM", "870.0", "870.00", "870.0", "0.00", "2", "0"}};
    return table;
}

TEST(StatisticsDialog, ShowsTheTableAndCopiesItAsTabSeparatedText) {
    CStatisticsDialog dialog("Statistics of the Graph window");
    EXPECT_FALSE(dialog.isModal());
    EXPECT_EQ(dialog.windowTitle(), "Statistics of the Graph window");
    // withScope with true puts Zoomed stretch: before the summary; with false, as further down, it
    // puts Whole recording: there.
    dialog.showStatistics(withScope(twoRows(), true));
    EXPECT_EQ(dialog.summary()->text(),
              "Zoomed stretch: 2 samples from 2026-12-12T10:20:30 to 2026-12-12T10:20:35 (5 s)");
    EXPECT_TRUE(dialog.summary()->textInteractionFlags() & Qt::TextSelectableByMouse);
    const QTableWidget* table = dialog.table();
    ASSERT_EQ(table->rowCount(), 2);
    ASSERT_EQ(table->columnCount(), 8);
    EXPECT_EQ(table->horizontalHeaderItem(5)->text(), "SD");
    EXPECT_EQ(table->item(0, 1)->text(), QString::fromUtf8("\u00B0C"));
    EXPECT_EQ(table->item(1, 3)->text(), "870.00");
    // The table is read-only because no edit trigger is set.
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);

    // Cleared first so the check cannot pass on text left over from before.
    QGuiApplication::clipboard()->clear();
    dialog.copyButton()->click();
    // Copy writes the summary, the header and each row on its own line, with cells joined by tabs
    // and every line ending in a newline.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromUtf8("Zoomed stretch: 2 samples from 2026-12-12T10:20:30 to "
                                "2026-12-12T10:20:35 (5 s)\n"
                                "Channel\tUnit\tMin\tMean\tMax\tSD\tReadings\tNo reading\n"
                                "AirT\t\u00B0C\t20.0\t20.50\t21.0\t0.71\t2\t0\n"
                                "CFM\tCFM\t870.0\t870.00\t870.0\t0.00\t2\t0\n"));

    // Fewer channels: the table follows.
    StatisticsTable one = twoRows();
    one.rows.pop_back();
    // Showing a table with fewer rows shrinks the same QTableWidget to match.
    dialog.showStatistics(withScope(one, false));
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_TRUE(dialog.summary()->text().startsWith("Whole recording: 2 samples"));
}

} // namespace
} // namespace quelm
