// The main window's Fit Y Axis and Statistics: the RealTime menu's items after its own,
// their keys, and what they do to the live graph.

#include "core/app/tav_doc.h"
#include "core/resources/command_ids.h"
#include "qt/files/documents_folder_qt.h"
#include "support/recorded_store.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/tav_view.h"
#include "widgets/realtime/graph_bar.h"
#include "widgets/realtime/live_graph_view_qt.h"
#include "widgets/realtime/statistics_dialog.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace quelm {
namespace {

// The frame is shown and events are processed first, so keyboard shortcuts and the graph's layout
// are in place before the tests use them.
class GraphToolsWindowTest : public testing::Test {
protected:
    GraphToolsWindowTest() {
        frame.resize(1600, 900);
        frame.show();
        QApplication::processEvents();
    }
    // `count` samples of the values, recorded as Run records them, then drawn; the menu
    // follows, as it does at every frame from the meter.
    void record(int count, const ChannelValues& values) {
        // Each of the `count` samples carries the same values.
        recorder.addMany(count, [&values](int) { return values; });
        // Events are processed so the graph draws the new samples before the menu state is
        // refreshed.
        QApplication::processEvents();
        frame.updateCommandUi();
    }
    const LiveGraph& graph() const { return frame.view()->liveGraph().graph(); }

    CTavDoc doc{documentsFolder()};
    CMainFrame frame{doc};
    // The recorder is built after doc, from doc's live recording, because members are built in
    // declaration order.
    test::StoreRecorder recorder{doc.live().recording()};
};

TEST_F(GraphToolsWindowTest, TheRealTimeMenuEndsWithFitYAxisAndStatistics) {
    QMenu* realTime = nullptr;
    // The RealTime menu is found by its text, including the mnemonic and "(R)"; only its last
    // three actions are checked.
    for (QAction* menu : frame.menuBar()->actions()) {
        if (menu->text() == "&RealTime(R)") {
            realTime = menu->menu();
        }
    }
    ASSERT_NE(realTime, nullptr);
    const QList<QAction*> items = realTime->actions();
    ASSERT_GE(items.size(), 3);
    EXPECT_TRUE(items[items.size() - 3]->isSeparator());
    EXPECT_EQ(items[items.size() - 2]->text(), "&Fit Y Axis");
    EXPECT_EQ(items[items.size() - 2]->shortcut(), QKeySequence("Ctrl+F"));
    EXPECT_EQ(items.back()->text(), QString::fromUtf8("S&tatistics\u2026"));
    EXPECT_EQ(items.back()->shortcut(), QKeySequence("Ctrl+T"));
}

TEST_F(GraphToolsWindowTest, FitYAxisShowsA870CfmCurveAndKeepsTheAxis) {
    frame.updateCommandUi();
    // Fit Y Axis stays disabled until a sample is recorded.
    EXPECT_FALSE(frame.commandAction(cmd::kFitYAxis)->isEnabled()) << "nothing recorded";
    // A CFM of 870 lies above the default scale, so its channel shows edge marks before fitting.
    record(20, {21.0f, 25.0f, 3.0f, 870.0f, 24.6f});
    ASSERT_TRUE(frame.commandAction(cmd::kFitYAxis)->isEnabled());
    EXPECT_EQ(doc.live().yScale(), YScale{}) << "0 .. 100";
    ASSERT_FALSE(graph().frame().edgeMarks.empty()) << "CFM's arrows at the top";
    EXPECT_EQ(graph().frame().edgeMarks[0].channel, Cfm);

    // The scale is fitted to the recorded values. Afterwards no channel lies outside it, so the
    // edge marks are gone and the chosen indices are written to the settings.
    frame.runCommand(cmd::kFitYAxis);
    QApplication::processEvents();
    EXPECT_EQ(doc.live().yScale(), (YScale{100, 0}));
    EXPECT_EQ(readYAxisIndices(doc.settings()), (YAxisIndices{6, 0})) << "kept as OK keeps it";
    EXPECT_TRUE(graph().frame().edgeMarks.empty());
}

TEST_F(GraphToolsWindowTest, KeysFitTheAxisAndOpenTheStatistics) {
    record(5, {150.0f, 25.0f, 3.0f, 10.0f, 0.5f});
    // The frame must be the active window for Ctrl+F and Ctrl+T to reach its shortcuts.
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(&frame, Qt::Key_F, Qt::ControlModifier);
    // With the first channel at 150, fitting gives a different scale from the CFM case above.
    EXPECT_EQ(doc.live().yScale(), (YScale{20, 0})) << "0.5 .. 150 in 0 .. 200";
    EXPECT_EQ(frame.view()->statisticsWindow(), nullptr);
    QTest::keyClick(&frame, Qt::Key_T, Qt::ControlModifier);
    ASSERT_NE(frame.view()->statisticsWindow(), nullptr);
    EXPECT_TRUE(frame.view()->statisticsWindow()->isVisible());
}

TEST_F(GraphToolsWindowTest, TheStatisticsFollowTheRecordingAndTheChannels) {
    record(10, {21.0f, 25.0f, 3.0f, 870.0f, 24.6f});
    frame.runCommand(cmd::kStatistics);
    CStatisticsDialog* statistics = frame.view()->statisticsWindow();
    ASSERT_NE(statistics, nullptr);
    // Statistics opens without being modal, so the graph stays usable while it is shown.
    EXPECT_FALSE(statistics->isModal());
    EXPECT_TRUE(statistics->summary()->text().startsWith("Whole recording: 10 samples from"))
        << statistics->summary()->text().toStdString();
    ASSERT_EQ(statistics->table()->rowCount(), 5);
    // Row 3 is CFM, and column 3 holds its mean over the ten samples of 870.
    EXPECT_EQ(statistics->table()->item(3, 3)->text(), "870.00") << "CFM's mean";

    // Two more samples with AirT at 23 raise the count to 12 and the highest AirT. The open window
    // follows them without being reopened.
    record(2, {23.0f, 25.0f, 3.0f, 870.0f, 24.6f});
    EXPECT_TRUE(statistics->summary()->text().startsWith("Whole recording: 12 samples from"));
    EXPECT_EQ(statistics->table()->item(0, 4)->text(), "23.0") << "AirT's highest";

    // Leaving one channel selected on the graph bar shrinks the table to that channel's single
    // row.
    frame.view()->graphBar()->channelButton(ChannelButton::AirV)->click();
    QApplication::processEvents();
    ASSERT_EQ(statistics->table()->rowCount(), 1);
    EXPECT_EQ(statistics->table()->item(0, 0)->text(), "AirV");

    frame.runCommand(cmd::kStatistics);
    EXPECT_EQ(frame.view()->statisticsWindow(), statistics) << "one window, brought forward";
}

} // namespace
} // namespace quelm
