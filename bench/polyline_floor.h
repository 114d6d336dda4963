#pragma once
// The floor a graph paint is measured against: its curves as bare polylines
// with the same pens on the same picture, and nothing else.

#include "bench/alloc_counter.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>

#include <vector>

namespace quelm::bench {

inline void paintPolylineFloor(benchmark::State& state, QImage& image,
                               const std::vector<std::vector<QPoint>>& curves,
                               const std::vector<QPen>& pens) {
    const long long before = allocationCount();
    for (auto _ : state) {
        QPainter p(&image);
        for (std::size_t c = 0; c < curves.size(); ++c) {
            p.setPen(pens[c]);
            p.drawPolyline(curves[c].data(), static_cast<int>(curves[c].size()));
        }
    }
    state.counters["allocs_per_paint"] =
        static_cast<double>(allocationCount() - before) / static_cast<double>(state.iterations());
}

} // namespace quelm::bench
