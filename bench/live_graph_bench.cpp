// One whole live-graph paint on a 1920 x 1080 picture with 5000 samples in all
// five channels, in the full view and 99 zoom levels deep, against the floor:
// the same five curves as five bare drawPolyline calls with the same pens; and
// what a commit draws in the full view.

#include "bench/alloc_counter.h"
#include "bench/polyline_floor.h"
#include "qt/realtime/live_graph_draw.h"
#include "support/recorded_store.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace quelm;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kUpper = 94;
constexpr int kLower = 104;
constexpr int kSamples = kMostRecordedSamples;

struct Scene {
    Scene() {
        recorded.recorder.addMany(kSamples, [](int i) {
            const float t = static_cast<float>(i);
            return ChannelValues{
                22.0f + 20.0f * std::sin(t / 97.0f), 25.0f + 30.0f * std::cos(t / 61.0f),
                3.0f + 2.5f * std::sin(t / 13.0f), 40.0f + 35.0f * std::sin(t / 29.0f),
                50.0f + 30.0f * std::cos(t / 7.0f)};
        });
        look.font = QGuiApplication::font();
        look.viewTop = 30;
        image.fill(Qt::transparent);
    }

    // 99 accepted zooms, each a rectangle almost the size of the plot, so
    // every sample stays in view: the most a zoomed paint can draw.
    void zoom99() {
        graph.layout(plot);
        for (int k = 0; k < kMaxGraphZoomDepth; ++k) {
            const IntPoint a{plot.left + 1, plot.top + 1};
            const IntPoint b{plot.right - 1, plot.bottom - 1};
            graph.buttonDown(a);
            graph.pointerMoved(b);
            graph.buttonUp(b);
            graph.layout(plot);
        }
    }

    test::RecordedStore recorded;
    DisplayUnitState units;
    GraphChannels channels;
    YScale yScale;
    LiveGraph graph{recorded.control, units, channels, yScale};
    PlotRect plot = livePlotRect(kWidth, kHeight, kUpper, kLower);
    LiveGraphLook look;
    LiveGraphPainter painter;
    QImage image{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};
};

void runPaints(benchmark::State& state, Scene& scene) {
    {
        QPainter p(&scene.image); // the first paint sizes the buffers
        scene.painter.paint(p, scene.graph, scene.plot, scene.look);
    }
    const long long before = bench::allocationCount();
    for (auto _ : state) {
        QPainter p(&scene.image);
        scene.painter.paint(p, scene.graph, scene.plot, scene.look);
    }
    state.counters["allocs_per_paint"] = static_cast<double>(bench::allocationCount() - before) /
                                         static_cast<double>(state.iterations());
}

void BM_LiveGraphPaint_Full(benchmark::State& state) {
    auto scene = std::make_unique<Scene>();
    runPaints(state, *scene);
}
BENCHMARK(BM_LiveGraphPaint_Full)->Unit(benchmark::kMicrosecond);

void BM_LiveGraphPaint_Zoom99(benchmark::State& state) {
    auto scene = std::make_unique<Scene>();
    scene->zoom99();
    if (scene->graph.zoomDepth() != kMaxGraphZoomDepth) {
        state.SkipWithError("the zoom did not reach 99 levels");
        return;
    }
    runPaints(state, *scene);
}
BENCHMARK(BM_LiveGraphPaint_Zoom99)->Unit(benchmark::kMicrosecond);

// What a commit into a full store costs in the full view: the columns of the
// last segment drawn again, every curve stroked whole and clipped to them.
void BM_LiveGraphCommit_Appended(benchmark::State& state) {
    auto scene = std::make_unique<Scene>();
    const LiveGraphFrame& frame = scene->graph.layout(scene->plot);
    const PlotRect columns = scene->graph.appendedColumns(kSamples - 1);
    const QRect part(columns.left, columns.top, columns.width(), columns.height());
    for (auto _ : state) {
        QPainter p(&scene->image);
        scene->painter.drawPlotPart(p, frame, part);
    }
    state.counters["columns"] = columns.width();
}
BENCHMARK(BM_LiveGraphCommit_Appended)->Unit(benchmark::kMicrosecond);

void BM_LiveGraphFloor(benchmark::State& state) {
    auto scene = std::make_unique<Scene>();
    const LiveGraphFrame& frame = scene->graph.layout(scene->plot);
    std::vector<std::vector<QPoint>> curves;
    for (const auto& curve : frame.curves) {
        std::vector<QPoint>& points = curves.emplace_back();
        for (const IntPoint& p : curve) {
            points.emplace_back(p.x + scene->plot.left, p.y + scene->plot.top);
        }
    }
    std::vector<QPen> pens;
    for (const QColor& colour : live_graph::kChannelColors) {
        QPen pen(colour, 1, Qt::SolidLine, Qt::FlatCap);
        pen.setCosmetic(true);
        pens.push_back(pen);
    }
    bench::paintPolylineFloor(state, scene->image, curves, pens);
}
BENCHMARK(BM_LiveGraphFloor)->Unit(benchmark::kMicrosecond);

} // namespace
