// One whole paint of the "Graph" window's graph with 6000 samples in all five
// channels, at the window's size and at 1920 x 1080, in the full view and 99
// zoom levels deep, against the floor: the same five curves as bare
// drawPolyline calls with the same pens.

#include "bench/alloc_counter.h"
#include "bench/polyline_floor.h"
#include "core/logger/logger_review.h"
#include "qt/logger/logger_graph_draw.h"
#include "qt/realtime/live_graph_draw.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace quelm;

// Every scene fills the shown recording with this many samples in each of its five channels.
constexpr int kSamples = kMostStoredSamples;

// A recording put into a LoggerReview and painted once, so the layout, plot and zoom are set
// before any timing starts; each benchmark makes its own Scene on the heap.
struct Scene {
    explicit Scene(QSize pictureSize)
        : size(pictureSize), image(pictureSize, QImage::Format_RGB32) {
        Recording& r = review.shown();
        r.samples.resize(kSamples);
        // Each channel is a sine or cosine of the index with its own period and range; the first,
        // for example, swings 22 ± 20 and repeats about every 609 samples (2π·97).
        for (int i = 0; i < kSamples; ++i) {
            const float t = static_cast<float>(i);
            r.samples[static_cast<std::size_t>(i)] = {
                22.0f + 20.0f * std::sin(t / 97.0f), 25.0f + 30.0f * std::cos(t / 61.0f),
                3.0f + 2.5f * std::sin(t / 13.0f), 40.0f + 35.0f * std::sin(t / 29.0f),
                50.0f + 30.0f * std::cos(t / 7.0f)};
        }
        r.start = recordingStartOfParts({2026, 12, 12, 10, 0, 0});
        r.sampleRate = 1;
        r.units.tempUnitText = "C";
        r.units.velocityUnitText = "m/s";
        r.yAxis.yGain = 10;
        review.flags().recordPending = true;
        (void)review.appendPending();
        review.paintDone();
        paint(); // sizes the layout
    }

    // Each call opens a new QPainter on the image and paints the shown recording at the scene's
    // size, ignoring what paint returns.
    void paint() {
        QPainter p(&image);
        (void)painter.paint(p, size, review.shown(), false, review.show(), review.zoom(),
                            review.layout());
    }

    // 99 accepted zooms, each a rectangle almost the size of the plot, so
    // every sample stays in view: the most a zoomed paint can draw.
    bool zoom99() {
        LoggerZoom& zoom = review.zoom();
        // The plot is read anew on each pass because the paint at the end of the pass lays it out
        // again; a and b sit one pixel inside its corners. The results of dragTo and buttonUp are
        // dropped, so success shows only in the final depth check.
        for (int k = 0; k < kMaxGraphZoomDepth; ++k) {
            const LoggerPlotRect& plot = review.layout().plot();
            const PlotPoint a{static_cast<int>(plot.left) + 1, static_cast<int>(plot.top) + 1};
            const PlotPoint b{static_cast<int>(plot.right) - 1, static_cast<int>(plot.bottom) - 1};
            zoom.buttonDown(a, plot);
            (void)zoom.dragTo(b, plot);
            (void)zoom.buttonUp(b, review.layout(), false);
            paint();
        }
        return zoom.depth() == kMaxGraphZoomDepth;
    }

    QSize size;
    LoggerReview review;
    LoggerGraphPainter painter;
    QImage image;
};

// There is no warm-up paint here, since the constructor already painted. allocs_per_paint divides
// every allocation made during the loop by the iteration count; 1200 allocations over 400
// iterations, for example, gives 3.
void runPaints(benchmark::State& state, Scene& scene) {
    const long long before = bench::allocationCount();
    for (auto _ : state) {
        scene.paint();
    }
    state.counters["allocs_per_paint"] = static_cast<double>(bench::allocationCount() - before) /
                                         static_cast<double>(state.iterations());
}

// The width comes from the first Args value and the height from the second.
QSize sizeOf(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

void BM_LoggerGraphPaint_Full(benchmark::State& state) {
    auto scene = std::make_unique<Scene>(sizeOf(state));
    runPaints(state, *scene);
}

void BM_LoggerGraphPaint_Zoom99(benchmark::State& state) {
    auto scene = std::make_unique<Scene>(sizeOf(state));
    if (!scene->zoom99()) {
        state.SkipWithError("the zoom did not reach 99 levels");
        return;
    }
    runPaints(state, *scene);
}

void BM_LoggerGraphFloor(benchmark::State& state) {
    auto scene = std::make_unique<Scene>(sizeOf(state));
    const LoggerGraphLayout& layout = scene->review.layout();
    std::vector<std::vector<QPoint>> curves(kChannelCount);
    // The floor's points are the layout's own x and y positions, cast to whole pixels.
    for (std::size_t c = 0; c < kChannelCount; ++c) {
        for (int s = 0; s < layout.sampleCount(); ++s) {
            curves[c].emplace_back(static_cast<int>(layout.x(s, 0)),
                                   static_cast<int>(layout.y(s, static_cast<Channel>(c), 0)));
        }
    }
    std::vector<QPen> pens;
    for (const QColor& colour : live_graph::kChannelColors) {
        // Width 0 makes each pen cosmetic. paintPolylineFloor uses pens[c] for curve c, so each
        // channel needs a colour.
        pens.emplace_back(colour, 0, Qt::SolidLine, Qt::FlatCap);
    }
    bench::paintPolylineFloor(state, scene->image, curves, pens);
}

void windowSizes(benchmark::internal::Benchmark* b) {
    // Each benchmark that applies this runs at both sizes and reports in microseconds.
    b->Args({946, 598})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_LoggerGraphPaint_Full)->Apply(windowSizes);
BENCHMARK(BM_LoggerGraphPaint_Zoom99)->Apply(windowSizes);
BENCHMARK(BM_LoggerGraphFloor)->Apply(windowSizes);

} // namespace
