/*
 * Tests the real-time graph's control bar and its Y axis dialog. The fixture builds a bar over a
 * recording harness, shared GraphChannels and YScale values, and a settings file in a temporary
 * folder; the tests then check pixel geometry, fonts and palette, channel buttons that change the
 * shared flags and emit graphChanged, readouts taken from the recording, and the Y axis button.
 * That button opens a modal dialog which the tests answer through ModalResponder callbacks. The
 * dialog's choice becomes the YScale and is written back as table indices. Standalone tests cover
 * the dialog's tables and its Fit button.
 */
#include "widgets/realtime/graph_bar.h"

#include "realtime/recording_harness.h"
#include "support/modal_dialog_responder.h"
#include "support/temp_dir.h"
#include "support/utc_time_zone.h"
#include "widgets/realtime/y_axis_dialog.h"

#include <gtest/gtest.h>

#include "support/qt_signal_counter.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <fstream>

namespace quelm::test {
namespace {

class GraphBarTest : public ::testing::Test {
protected:
    // Returns the first child label whose text matches exactly, or null, so tests assert non-null
    // before reading its geometry or font.
    QLabel* label(const QString& text) const {
        for (auto* candidate : bar.findChildren<QLabel*>()) {
            if (candidate->text() == text) {
                return candidate;
            }
        }
        return nullptr;
    }

    // Members initialise in declaration order: the folder must exist before the settings file
    // takes its path, and the bar comes last because it is given the harness control, the
    // channels, the scale and the settings.
    TempDir docs;
    SettingsFile settings{docs.path()};
    RecordingHarness recording;
    GraphChannels channels;
    YScale yScale;
    CGraphBar bar{recording.control, channels, yScale, settings};
};

TEST_F(GraphBarTest, ControlsSitAtTheirDialogUnitRectangles) {
    EXPECT_EQ(bar.size(), QSize(718, 94));
    EXPECT_EQ(bar.channelButton(ChannelButton::AirT)->geometry(), QRect(0, 26, 32, 28));
    EXPECT_EQ(bar.channelButton(ChannelButton::Combine)->geometry(), QRect(136, 26, 60, 28));
    EXPECT_EQ(bar.yAxisButton()->geometry(), QRect(196, 26, 60, 28));
    EXPECT_EQ(bar.batteryReadout()->geometry(), QRect(356, 28, 74, 24));
    EXPECT_EQ(bar.startTimeReadout()->geometry(), QRect(72, 64, 184, 24));
    EXPECT_EQ(bar.sampleRateReadout()->geometry(), QRect(354, 64, 74, 24));
    EXPECT_EQ(bar.dataNoReadout()->geometry(), QRect(528, 64, 68, 24));
    ASSERT_NE(label("Real-Time Graph"), nullptr);
    EXPECT_EQ(label("Real-Time Graph")->geometry(), QRect(322, 0, 120, 16));
    ASSERT_NE(label("DataNo."), nullptr);
    EXPECT_EQ(label("DataNo.")->geometry(), QRect(474, 66, 54, 16));
}

TEST_F(GraphBarTest, ControlFontAndColours) {
    for (QWidget* control :
         {static_cast<QWidget*>(bar.channelButton(ChannelButton::Flow)),
          static_cast<QWidget*>(bar.dataNoReadout()), static_cast<QWidget*>(label("Sec"))}) {
        EXPECT_EQ(control->font().family(), "Arial");
        EXPECT_EQ(control->font().pixelSize(), 14);
        EXPECT_EQ(control->font().weight(), QFont::Medium);
    }
    EXPECT_NE(label("Real-Time Graph")->font().pixelSize(), 14) << "keeps the panel's font";
    const QPalette palette = bar.dataNoReadout()->palette();
    EXPECT_EQ(palette.color(QPalette::Base), QColor(240, 240, 240));
    EXPECT_EQ(palette.color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(bar.palette().color(QPalette::Window), QColor(240, 240, 240));
}

TEST_F(GraphBarTest, ChannelButtonsSetTheFlagsAndAskForARepaint) {
    // Counts graphChanged emissions; each of the two clicks below must emit exactly once.
    SignalCounter repaints(&bar, &CGraphBar::graphChanged);
    bar.channelButton(ChannelButton::AirV)->click();
    EXPECT_EQ(channels, (GraphChannels{false, false, true, false}));
    bar.channelButton(ChannelButton::Combine)->click();
    EXPECT_EQ(channels, (GraphChannels{true, true, true, true}));
    EXPECT_EQ(repaints.count(), 2);
}

TEST_F(GraphBarTest, ReadoutsFollowTheRecordingAndTheBattery) {
    // The start time is formatted in local time, so the zone is fixed to make the expected text
    // stable.
    useUtcTimeZone();
    recording.frame(100);
    bar.showBattery("Low");
    recording.run(5);
    recording.frame(1700000000);
    recording.control.sampleTimerTick();
    // The readouts are only checked after an explicit refresh, following the battery text, the run
    // rate and a sample tick.
    bar.refreshReadouts();
    EXPECT_EQ(bar.batteryReadout()->text(), "Low");
    EXPECT_EQ(bar.sampleRateReadout()->text(), "5");
    EXPECT_EQ(bar.startTimeReadout()->text(), "14/11/23 22:13:20");
    EXPECT_EQ(bar.dataNoReadout()->text(), "1");
}

// Writes raw text into the settings file, creating its folder first, so a test can store indices
// the dialog's tables do not hold.
void writeSettingsText(const SettingsFile& settings, const std::string& text) {
    settings.ensureFolder();
    std::ofstream(settings.file()) << text;
}

TEST_F(GraphBarTest, YAxisDialogPreselectsStoredPositionsAndOkWritesTheChoice) {
    // Stores gain index 5 and offset index 2, which the dialog must show as its starting
    // selection.
    ASSERT_TRUE(writeYAxisIndices(settings, {5, 2}).ok());
    // The callback runs on the modal dialog while it is open; an ASSERT inside it only leaves the
    // lambda, so responded() is checked after the click.
    ModalResponder answer([](QWidget* modal) {
        auto* dialog = qobject_cast<CYAxisDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Y OFFSET And Y GAINS Setup");
        EXPECT_EQ(dialog->selection(), (YAxisIndices{5, 2}));
        dialog->gainList()->setCurrentIndex(9);
        dialog->offsetList()->setCurrentIndex(4);
        // The first push button found is OK, as the Fit test below confirms.
        dialog->findChild<QPushButton*>()->click();
    });
    SignalCounter repaints(&bar, &CGraphBar::graphChanged);
    bar.yAxisButton()->click();
    ASSERT_TRUE(answer.responded());
    // Gain index 9 is 1000 and offset index 4 is the fifth offset entry, -5, so the scale becomes
    // {1000, -5} and one repaint is asked for.
    EXPECT_EQ(yScale, (YScale{1000, -5}));
    EXPECT_EQ(repaints.count(), 1);
    EXPECT_EQ(readYAxisIndices(settings), (YAxisIndices{9, 4}));
}

TEST_F(GraphBarTest, OutOfTableStoredIndexShowsNoSelectionAndWritesMinusOne) {
    // Gain index 12 lies past the twelve gain entries (0 to 11), while offset index 1 is valid.
    writeSettingsText(settings, "[YGAINInfo]\nGAIN num=12\n[YOFFSETInfo]\nOFFSET num=1\n");
    // A non-default scale, so the test can tell that an empty gain selection keeps the old gain of
    // 20.
    yScale = YScale{20, 2};
    ModalResponder answer([](QWidget* modal) {
        auto* dialog = qobject_cast<CYAxisDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->gainList()->currentIndex(), -1);
        EXPECT_EQ(dialog->offsetList()->currentIndex(), 1);
        // Accepting directly counts as OK: the offset at index 1 (2) is applied and the missing
        // gain selection is written as -1.
        dialog->accept();
    });
    bar.yAxisButton()->click();
    ASSERT_TRUE(answer.responded());
    EXPECT_EQ(yScale, (YScale{20, 2})) << "no selection leaves the gain";
    EXPECT_EQ(readYAxisIndices(settings), (YAxisIndices{-1, 1}));
}

TEST_F(GraphBarTest, YAxisDialogClosedWithoutOkChangesAndWritesNothing) {
    ModalResponder answer([](QWidget* modal) {
        auto* dialog = qobject_cast<CYAxisDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->gainList()->setCurrentIndex(0);
        // Rejecting after a change must leave the default scale and must not even create the
        // settings file.
        dialog->reject();
    });
    bar.yAxisButton()->click();
    ASSERT_TRUE(answer.responded());
    EXPECT_EQ(yScale, YScale{});
    EXPECT_FALSE(std::filesystem::exists(settings.file()));
}

TEST(YAxisDialog, ListsHoldTheTablesInOrderAndTheGroupTitleKeepsItsBlank) {
    // Opens with gain index 3 and offset index 0 selected.
    CYAxisDialog dialog({3, 0});
    EXPECT_EQ(dialog.size(), QSize(280, 108));
    ASSERT_EQ(dialog.gainList()->count(), 12);
    EXPECT_EQ(dialog.gainList()->itemText(10), "10000");
    ASSERT_EQ(dialog.offsetList()->count(), 5);
    QStringList offsets;
    for (int i = 0; i < dialog.offsetList()->count(); ++i) {
        offsets << dialog.offsetList()->itemText(i);
    }
    EXPECT_EQ(offsets, (QStringList{"0", "2", "5", "-2", "-5"}));
    // The trailing blank in the group title is expected as shown.
    EXPECT_EQ(dialog.findChild<QGroupBox*>()->title(), "Y OFFSET And Y GAINS ");
    const QFont okFont = dialog.findChild<QPushButton*>()->font();
    EXPECT_EQ(okFont.pixelSize(), 13);
    EXPECT_EQ(okFont.weight(), QFont::Medium);
}

TEST(YAxisDialog, FitSelectsTheOfferedPositionsBesideTheUnchangedControls) {
    CYAxisDialog dialog({3, 0});
    QPushButton* fit = dialog.fitButton();
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->text(), "Fit");
    EXPECT_FALSE(fit->isEnabled()) << "nothing offered";
    EXPECT_EQ(dialog.findChild<QPushButton*>()->text(), "OK") << "OK stays the first button";
    EXPECT_EQ(dialog.size(), QSize(280, 108));
    const QRect ok = dialog.findChild<QPushButton*>()->geometry();
    EXPECT_FALSE(fit->geometry().intersects(ok));
    EXPECT_EQ(fit->geometry().top(), ok.top());

    // A failed fit leaves Fit disabled and shows the failure text as its tooltip.
    dialog.offerFit(Status::failure("No shown channel has a reading on screen."));
    EXPECT_FALSE(fit->isEnabled());
    EXPECT_EQ(fit->toolTip(), "No shown channel has a reading on screen.");

    // A valid offer enables Fit but changes the lists only when Fit is clicked; gain index 6 shows
    // 100 and offset index 2 shows 5.
    dialog.offerFit(YAxisIndices{6, 2});
    ASSERT_TRUE(fit->isEnabled());
    EXPECT_EQ(dialog.selection(), (YAxisIndices{3, 0})) << "offering selects nothing yet";
    fit->click();
    EXPECT_EQ(dialog.selection(), (YAxisIndices{6, 2}));
    EXPECT_EQ(dialog.gainList()->currentText(), "100");
    EXPECT_EQ(dialog.offsetList()->currentText(), "5");
}

TEST_F(GraphBarTest, FitInTheYAxisDialogThenOkSetsAndWritesTheFittedAxis) {
    // The bar hands this source's result to the dialog it opens; Fit then OK applies gain index 6
    // (100) with offset 0 and stores {6, 0}.
    bar.setYAxisFitSource([] { return Result<YAxisIndices>(YAxisIndices{6, 0}); });
    ModalResponder answer([](QWidget* modal) {
        auto* dialog = qobject_cast<CYAxisDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->fitButton()->click();
        dialog->findChild<QPushButton*>()->click();
    });
    bar.yAxisButton()->click();
    ASSERT_TRUE(answer.responded());
    EXPECT_EQ(yScale, (YScale{100, 0}));
    EXPECT_EQ(readYAxisIndices(settings), (YAxisIndices{6, 0}));
}
} // namespace
} // namespace quelm::test
