// The live graph in the main window, recording from the virtual meter on a
// pseudo-terminal: Run draws the meter's readings, a drag zooms into them and
// Undo Zoom brings the whole recording back.

#include "core/app/tav_doc.h"
#include "qt/files/documents_folder_qt.h"
#include "qt/realtime/live_graph_draw.h"
#include "support/modal_dialog_responder.h"
#include "support/qt_spin.h"
#include "virtual_meter/pty_meter_server.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/meter_link_bridge_qt.h"
#include "widgets/app/tav_view.h"
#include "widgets/realtime/live_graph_view_qt.h"

#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace quelm {
namespace {

using namespace std::chrono_literals;
using test::spinFor;
using test::spinUntil;

// Builds one mouse event at the widget-local point `p`, with its global position mapped from the
// view. The event's button is always LeftButton, and `held` gives the buttons still down
// afterwards, so a release passes NoButton. sendEvent delivers it synchronously, so the view has
// handled it before this returns.
void sendMouse(QWidget* view, QEvent::Type type, QPoint p, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(p), QPointF(view->mapToGlobal(p)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

// Pixels of the plot that hold a given channel's colour.
int pixelsOf(const QImage& image, const PlotRect& plot, const QColor& colour) {
    // Counts only exact matches of the channel colour, so blended edge pixels are left out and the
    // count works as a measure of how much of that channel's line is drawn.
    int count = 0;
    // The rectangle is read as half-open: top and left are inside, bottom and right are not.
    for (int y = plot.top; y < plot.bottom; ++y) {
        for (int x = plot.left; x < plot.right; ++x) {
            count += image.pixelColor(x, y) == colour;
        }
    }
    return count;
}

TEST(LiveGraphWindow, RunDragAndUndoZoomChangeTheShownGraph) {
    // The virtual meter is started with a period option of 250 ms; if it fails to start, the test
    // stops with the reason it reports.
    vmeter::PtyMeterServer server(vmeter::PtyMeterServer::Options{.periodMs = 250});
    const Status started = server.start();
    ASSERT_TRUE(started.ok()) << started.reason();
    CTavDoc doc{documentsFolder()};
    CMainFrame frame(doc);
    MeterLinkOptions options;
    // Pointing the link at the server's pseudo-terminal makes the bridge talk to the virtual meter
    // and not to real hardware.
    options.device = server.devicePath();
    MeterLinkBridge bridge(frame, options);
    frame.resize(1280, 800);
    frame.show();
    CTavView& view = *frame.view();
    // The plot rectangle is read once after the resize and show, and every later grab is measured
    // against it, so the layout must not move in between.
    const PlotRect plot = view.liveGraph().plotRect();
    ASSERT_TRUE(plot.hasArea());
    const QColor airT = live_graph::kChannelColors[AirT];

    // Run becomes enabled once the link is ready. Before any recording, the grab must hold no
    // air-temperature pixels and Undo Zoom must be off.
    ASSERT_TRUE(spinUntil([&] { return frame.commandAction(cmd::kRun)->isEnabled(); }, 5s));
    const QImage empty = view.grab().toImage();
    EXPECT_EQ(pixelsOf(empty, plot, airT), 0);
    EXPECT_FALSE(frame.commandAction(cmd::kUndoZoom)->isEnabled());

    // The responder is in place before Run, so the dialog that Run opens is answered by typing 1
    // into its line edit and accepting it.
    test::ModalResponder rate([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>()->setText(QStringLiteral("1"));
        static_cast<QDialog*>(dialog)->accept();
    });
    frame.runCommand(cmd::kRun);
    // Three samples give the line at least two segments to draw.
    ASSERT_TRUE(spinUntil([&] { return doc.live().store().sampleCount() >= 3; }, 8s));
    frame.runCommand(cmd::kStop);
    // The pause lets the repaint that follows Stop happen before the grab.
    spinFor(100ms);
    const QImage recorded = view.grab().toImage();
    const int fullLine = pixelsOf(recorded, plot, airT);
    EXPECT_GT(fullLine, 0) << "the meter's air temperature is drawn";

    // Drag over the first samples and the lower half of the axis.
    const double step = view.liveGraph().graph().levelStep();
    const QPoint a(plot.left, plot.top + plot.height() / 2);
    const QPoint b(plot.left + static_cast<int>(2 * step), plot.bottom);
    sendMouse(&view, QEvent::MouseButtonPress, a, Qt::LeftButton);
    sendMouse(&view, QEvent::MouseMove, b, Qt::LeftButton);
    sendMouse(&view, QEvent::MouseButtonRelease, b, Qt::NoButton);
    spinFor(100ms);
    EXPECT_TRUE(frame.commandAction(cmd::kUndoZoom)->isEnabled());
    EXPECT_TRUE(view.scrollStrip()->scrollBar()->isEnabled());
    const QImage zoomed = view.grab().toImage();
    EXPECT_NE(zoomed, recorded);
    EXPECT_GT(pixelsOf(zoomed, plot, airT), fullLine) << "the line is stretched across the plot";

    frame.runCommand(cmd::kUndoZoom);
    spinFor(100ms);
    EXPECT_FALSE(frame.commandAction(cmd::kUndoZoom)->isEnabled());
    EXPECT_FALSE(view.scrollStrip()->scrollBar()->isEnabled());
    // Undo Zoom must restore an image identical pixel for pixel to the one grabbed after Stop,
    // which holds only because no samples arrive after Stop.
    EXPECT_EQ(view.grab().toImage(), recorded);
}

} // namespace
} // namespace quelm
