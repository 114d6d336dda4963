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
#include <optional>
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

// What the command line asks for.
struct SessionOptions {
    int seconds = 0;
    // "WxH"; the window is shown maximised without it.
    std::optional<QString> size;
    bool cpu = false;
    std::optional<QString> screenshot;
    std::optional<QString> zoomedScreenshot;
    bool fullZoomMemory = false;
};

SessionOptions parseOptions(const QApplication& app) {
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

    SessionOptions options;
    options.seconds = parser.value(secondsOption).toInt();
    const auto valueIfSet = [&parser](const QCommandLineOption& option) {
        return parser.isSet(option) ? std::optional(parser.value(option)) : std::nullopt;
    };
    options.size = valueIfSet(sizeOption);
    options.cpu = parser.isSet(cpuOption);
    options.screenshot = valueIfSet(shotOption);
    options.zoomedScreenshot = valueIfSet(zoomShotOption);
    options.fullZoomMemory = parser.isSet(memoryOption);
    return options;
}

MeterLinkOptions linkTo(const std::string& device) {
    MeterLinkOptions options;
    options.device = device;
    return options;
}

// The main window on a documents folder of its own, linked to the virtual meter's
// device; shown at `size` ("WxH"), or maximised without one.
struct WindowSession {
    WindowSession(const QString& documents, const std::string& device,
                  const std::optional<QString>& size)
        : doc(documents.toStdString()), frame(doc), bridge(frame, linkTo(device)) {
        if (!size) {
            frame.showMaximized();
            return;
        }
        const QStringList wh = size->split('x');
        frame.resize(wh.value(0).toInt(), wh.value(1).toInt());
        frame.show();
    }

    CTavDoc doc;
    CMainFrame frame;
    MeterLinkBridge bridge;
};

// Waits for the meter, then runs a recording at one sample a second until its first
// sample is in; false when the meter is never heard.
bool startRecording(WindowSession& session) {
    CMainFrame& frame = session.frame;
    if (!spinUntil([&] { return frame.commandAction(cmd::kRun)->isEnabled(); }, 10000)) {
        return false;
    }
    test::ModalResponder rate([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>()->setText(QStringLiteral("1"));
        static_cast<QDialog*>(dialog)->accept();
    });
    frame.runCommand(cmd::kRun);
    const LiveSampleStore& store = session.doc.live().store();
    spinUntil([&] { return store.sampleCount() >= 1; }, 5000);
    return true;
}

struct CpuUse {
    double wallSeconds = 0;
    double cpuSeconds = 0;
};

// Lets the recording run for `seconds` and measures the process meanwhile.
CpuUse recordFor(int seconds) {
    const double cpu0 = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    spin(seconds * 1000);
    CpuUse use;
    use.cpuSeconds = processCpuSeconds() - cpu0;
    use.wallSeconds = static_cast<double>(wall.elapsed()) / 1000.0;
    return use;
}

void printCpuUse(const CpuUse& use, int samples) {
    std::printf("wall time      %.1f s\n", use.wallSeconds);
    std::printf("samples        %d\n", samples);
    std::printf("CPU time       %.3f s\n", use.cpuSeconds);
    std::printf("CPU use        %.3f %% of one core\n", 100.0 * use.cpuSeconds / use.wallSeconds);
}

// Zooms into the recording, points at a sample, saves the window and undoes the zoom.
void saveZoomedScreenshot(WindowSession& session, const QString& file) {
    zoomAndPoint(*session.frame.view(), session.doc.live().store().sampleCount());
    session.frame.grab().save(file);
    session.frame.runCommand(cmd::kUndoZoom);
}

// Stops, fills the store to its last sample with copies of its first one, and prints
// the memory in use before and after zooming kMaxGraphZoomDepth levels deep.
void printFullZoomMemory(WindowSession& session) {
    session.frame.runCommand(cmd::kStop);
    CTavView& view = *session.frame.view();
    LiveSession& live = session.doc.live();
    Recording full = live.snapshot();
    full.samples.resize(kMostRecordedSamples, full.samples.at(0));
    if (!live.restore(full)) {
        std::printf("the store could not be filled\n");
        return;
    }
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

int fail(const std::string& reason) {
    std::fprintf(stderr, "window-session: %s\n", reason.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const SessionOptions options = parseOptions(app);

    // A documents folder of its own: the user's settings are not touched.
    QTemporaryDir documents;
    if (!documents.isValid()) {
        return fail(documents.errorString().toStdString());
    }
    vmeter::PtyMeterServer server;
    if (const Status started = server.start(); !started) {
        return fail(started.reason());
    }
    WindowSession session(documents.path(), server.devicePath(), options.size);
    if (!startRecording(session)) {
        return fail("the virtual meter was not heard");
    }

    const CpuUse use = recordFor(options.seconds);
    if (options.cpu) {
        printCpuUse(use, session.doc.live().store().sampleCount());
    }
    if (options.screenshot) {
        session.frame.grab().save(*options.screenshot);
    }
    if (options.zoomedScreenshot) {
        saveZoomedScreenshot(session, *options.zoomedScreenshot);
    }
    if (options.fullZoomMemory) {
        printFullZoomMemory(session);
    }
    return 0;
}
