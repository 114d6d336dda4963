// The Duct Traverse window on the real link to the virtual meter, beside the main window
// while it records: the recording keeps its beat, and the window's dwells read the simulated
// duct where the window put the probe, slower at the wall than in the middle.

#include "core/app/tav_doc.h"
#include "core/realtime/recording_control.h"
#include "core/traverse/traverse_file.h"
#include "qt/files/documents_folder_qt.h"
#include "support/modal_dialog_responder.h"
#include "support/qt_spin.h"
#include "support/temp_dir.h"
#include "virtual_meter/pty_meter_server.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/meter_link_bridge_qt.h"
#include "widgets/traverse/traverse_window.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace quelm {
namespace {

using namespace std::chrono_literals;
using test::spinUntil;

TEST(TraverseLive, TheWindowReadsTheDuctWhileTheMainWindowRecords) {
    vmeter::PtyMeterServer server(vmeter::PtyMeterServer::Options{.periodMs = 250});
    const Status started = server.start();
    ASSERT_TRUE(started.ok()) << started.reason();
    CTavDoc doc{documentsFolder()};
    CMainFrame frame(doc);
    MeterLinkOptions options;
    options.device = server.devicePath();
    MeterLinkBridge bridge(frame, options);
    frame.show();
    ASSERT_TRUE(spinUntil([&] { return frame.commandAction(cmd::kRun)->isEnabled(); }, 5s));
    test::ModalResponder rate([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>()->setText(QStringLiteral("1"));
        static_cast<QDialog*>(dialog)->accept();
    });
    frame.runCommand(cmd::kRun);
    ASSERT_TRUE(spinUntil([&] { return doc.live().store().sampleCount() >= 1; }, 8s));

    const test::TempDir folder;
    QPointer<TraverseWindow> window = new TraverseWindow(&bridge.session(), folder.path(), &frame);
    window->setProbePlacer([&server](std::optional<ProbeSpot> spot) { server.placeProbe(spot); });
    window->findChild<QSpinBox*>(QStringLiteral("dwell"))->setValue(1);
    window->show();
    ASSERT_TRUE(spinUntil(
        [&] {
            return window->findChild<QLabel*>(QStringLiteral("liveVelocity"))
                ->text()
                .contains(QStringLiteral("m/s"));
        },
        5s));

    // Point 1 lies near the wall, point 3 near the middle of the first diameter; a frame
    // already on its way when the probe moves is left out by waiting for the next ones.
    const auto dwellAt = [&](std::size_t index) {
        window->selectPoint(index);
        test::spinFor(600ms);
        window->startDwell();
        EXPECT_TRUE(spinUntil([&] { return !window->dwelling(); }, 5s));
        window->tick();
        window->acceptCurrent();
        return summarizePoint(window->job()->points[index].readings);
    };
    const std::optional<PointSummary> wall = dwellAt(0);
    const std::optional<PointSummary> middle = dwellAt(2);
    ASSERT_TRUE(wall && middle);
    EXPECT_GE(wall->count, 2);
    EXPECT_LT(wall->meanVelocityMps, middle->meanVelocityMps * 0.8)
        << "the 1/7-power profile is slower near the wall";

    const Result<TraverseJob> saved = loadTraverseFile(window->filePath());
    ASSERT_TRUE(saved.ok()) << saved.reason();
    EXPECT_EQ(countPoints(saved.value()).taken, 2);

    const int recorded = doc.live().store().sampleCount();
    EXPECT_GE(recorded, 3) << "the recording kept its beat while the traverse read";
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window.isNull()) << "closed, it is gone and listens no more";
    ASSERT_TRUE(spinUntil([&] { return doc.live().store().sampleCount() > recorded; }, 3s));
    frame.runCommand(cmd::kStop);
}

} // namespace
} // namespace quelm
