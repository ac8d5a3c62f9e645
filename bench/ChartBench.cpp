// Drawing speed of the chart engine: a clustered bar chart at 400 x 300 encoded as PNG, in one
// process, for tables of 2 x 2, 20 x 5 and 200 x 10 values (the same data as the gnuplot
// comparison in chart_vs_gnuplot.sh).

#include "chart/ChartApplet.h"
#include "chart/ImageWriter.h"

#include "BenchData.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {


void DrawBarChartPng(benchmark::State& state) {
    pv::chart::ChartApplet engine;
    engine.setXmlContents(BenchTable(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    engine.setSize(400, 300);
    pv::chart::ImImageWriter writer;
    size_t bytes = 0;
    for (auto _ : state) {
        auto image = engine.getChartImage();
        bytes = writer.GetBytes(*image).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}

void DrawBarChartAndMap(benchmark::State& state) {
    pv::chart::ChartApplet engine;
    engine.setXmlContents(BenchTable(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    for (auto _ : state) benchmark::DoNotOptimize(engine.GetImageMap("detail.html", ""));
}

} // namespace

BENCHMARK(DrawBarChartPng)->Args({2, 2})->Args({20, 5})->Args({200, 10})->Unit(benchmark::kMillisecond);
BENCHMARK(DrawBarChartAndMap)->Args({2, 2})->Args({20, 5})->Args({200, 10})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
