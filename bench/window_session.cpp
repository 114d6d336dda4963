// quelm-window-session: the main window recording from the virtual meter on a
// pseudo-terminal, driven without a user. It measures the process's CPU use
// while recording, writes screenshots of the window, and reports the memory of
// a full recording zoomed 99 levels deep.
//
//   quelm-window-session [--seconds N] [--size WxH] [--cpu]
//                        [--screenshot FILE] [--zoomed-screenshot FILE] [--full-zoom-memory]
//
// Run it on a display (xvfb-run); bench/window_cpu.sh does that.

#include "core/app/tav_doc.h"
#include "support/modal_dialog_responder.h"
#include "virtual_meter/pty_meter_server.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/meter_link_bridge_qt.h"
#include "widgets/app/tav_view.h"
#include "widgets/realtime/live_graph_view_qt.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

using namespace quelm;

void spin(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool spinUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) {
            return false;
        }
        spin(10);
    }
    return true;
}

// User plus system CPU time of this process in seconds, from /proc/self/stat.
double processCpuSeconds() {
    std::ifstream in("/proc/self/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long long utime = 0;
    long long stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoll(field);
        if (i == 15)
            stime = std::stoll(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long residentKiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

void sendMouse(QWidget* view, QEvent::Type type, QPoint p, Qt::MouseButtons held) {
    QCursor::setPos(view->mapToGlobal(p));
    QMouseEvent event(type, QPointF(p), QPointF(view->mapToGlobal(p)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

// A drag over the middle of the shown data, then the pointer over the graph.
void zoomAndPoint(CTavView& view, int samples) {
    const PlotRect plot = view.liveGraph().plotRect();
    const double step = view.liveGraph().graph().levelStep();
    const int dataRight = plot.left + static_cast<int>(step * (samples - 1));
    const int right = std::min(plot.right, dataRight);
    // The lower part of the axis, where the meter's readings lie.
    const QPoint a(plot.left + (right - plot.left) / 4, plot.top + 3 * plot.height() / 5);
    const QPoint b(plot.left + 3 * (right - plot.left) / 4, plot.bottom - 2);
    sendMouse(&view, QEvent::MouseButtonPress, a, Qt::LeftButton);
    sendMouse(&view, QEvent::MouseMove, b, Qt::LeftButton);
    sendMouse(&view, QEvent::MouseButtonRelease, b, Qt::NoButton);
    spin(50);
    sendMouse(&view, QEvent::MouseMove,
              QPoint((plot.left + plot.right) / 2, plot.top + plot.height() / 2), Qt::NoButton);
    spin(50);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption secondsOption("seconds", "Seconds to record.", "N", "30");
    const QCommandLineOption sizeOption("size", "Window size; maximised when absent.", "WxH");
    const QCommandLineOption cpuOption("cpu", "Print the CPU use while recording.");
    const QCommandLineOption shotOption("screenshot", "Save the window after recording.", "FILE");
    const QCommandLineOption zoomShotOption("zoomed-screenshot",
                                            "Zoom in, point at a sample, save the window.", "FILE");
    const QCommandLineOption memoryOption(
        "full-zoom-memory", "Fill 5000 samples, zoom 99 levels deep, print the memory.");
    parser.addOptions(
        {secondsOption, sizeOption, cpuOption, shotOption, zoomShotOption, memoryOption});
    parser.process(app);
    const int seconds = parser.value(secondsOption).toInt();

    // A documents folder of its own: the user's settings are not touched.
    QTemporaryDir documents;
    if (!documents.isValid()) {
        std::fprintf(stderr, "window-session: %s\n", qPrintable(documents.errorString()));
        return 1;
    }
    vmeter::PtyMeterServer server;
    if (const Status started = server.start(); !started) {
        std::fprintf(stderr, "window-session: %s\n", started.reason().c_str());
        return 1;
    }
    CTavDoc doc(documents.path().toStdString());
    CMainFrame frame(doc);
    MeterLinkOptions options;
    options.device = server.devicePath();
    MeterLinkBridge bridge(frame, options);
    if (parser.isSet(sizeOption)) {
        const QStringList wh = parser.value(sizeOption).split('x');
        frame.resize(wh.value(0).toInt(), wh.value(1).toInt());
        frame.show();
    } else {
        frame.showMaximized();
    }

    if (!spinUntil([&] { return frame.commandAction(cmd::kRun)->isEnabled(); }, 10000)) {
        std::fprintf(stderr, "window-session: the virtual meter was not heard\n");
        return 1;
    }
    test::ModalResponder rate([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>()->setText(QStringLiteral("1"));
        static_cast<QDialog*>(dialog)->accept();
    });
    frame.runCommand(cmd::kRun);
    const LiveSampleStore& store = doc.live().store();
    spinUntil([&] { return store.sampleCount >= 1; }, 5000);

    const double cpu0 = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    spin(seconds * 1000);
    const double cpu = processCpuSeconds() - cpu0;
    const double elapsed = static_cast<double>(wall.elapsed()) / 1000.0;
    if (parser.isSet(cpuOption)) {
        std::printf("wall time      %.1f s\n", elapsed);
        std::printf("samples        %d\n", store.sampleCount);
        std::printf("CPU time       %.3f s\n", cpu);
        std::printf("CPU use        %.3f %% of one core\n", 100.0 * cpu / elapsed);
    }
    if (parser.isSet(shotOption)) {
        frame.grab().save(parser.value(shotOption));
    }
    CTavView& view = *frame.view();
    if (parser.isSet(zoomShotOption)) {
        zoomAndPoint(view, store.sampleCount);
        frame.grab().save(parser.value(zoomShotOption));
        frame.runCommand(cmd::kUndoZoom);
    }
    if (parser.isSet(memoryOption)) {
        frame.runCommand(cmd::kStop);
        LiveSampleStore& full = doc.live().store();
        for (int i = full.sampleCount; i < LiveSampleStore::kMaxSamples; ++i) {
            full.sampleCount = i;
            full.writeStaging(full.sampleAt(i % std::max(1, store.sampleCount)));
        }
        full.sampleCount = LiveSampleStore::kMaxSamples;
        view.liveGraph().invalidate();
        spin(200);
        const long before = residentKiB();
        LiveGraph& graph = view.liveGraph().graph();
        const PlotRect plot = view.liveGraph().plotRect();
        for (int k = 0; k < kMaxGraphZoomDepth; ++k) {
            const QPoint a(plot.left + 1, plot.top + 1);
            const QPoint b(plot.right - 1, plot.bottom - 1);
            sendMouse(&view, QEvent::MouseButtonPress, a, Qt::LeftButton);
            sendMouse(&view, QEvent::MouseMove, b, Qt::LeftButton);
            sendMouse(&view, QEvent::MouseButtonRelease, b, Qt::NoButton);
            view.repaint();
        }
        spin(200);
        std::printf("zoom depth     %d\n", graph.zoomDepth());
        std::printf("resident       %ld KiB full view, %ld KiB zoomed 99 levels deep\n", before,
                    residentKiB());
    }
    return 0;
}
