// Drawing speed of the chart engine: a clustered bar chart at 400 x 300 encoded as PNG, in one
// process, for tables of 2 x 2, 20 x 5 and 200 x 10 values (the same data as the gnuplot
// comparison in chart_vs_gnuplot.sh).

#include "platform/chart/ChartApplet.h"
#include "platform/chart/ImageWriter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The peer benchmark's table: R rows of C values, each (i*37 + j*11 + i*j*5) % 97 + 3.
std::string table(int rows, int cols) {
    std::string xml = "<xml><rows>Region";
    for (int i = 1; i <= rows; ++i) xml += "<row>R" + std::to_string(i) + "</>";
    xml += "</><cols>";
    for (int j = 1; j <= cols; ++j) xml += "<col>S" + std::to_string(j) + "</>";
    xml += "</><data>";
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j) xml += "<value>" + std::to_string((i * 37 + j * 11 + i * j * 5) % 97 + 3) + "</>";
    return xml + "</></xml>";
}

void DrawBarChartPng(benchmark::State& state) {
    pv::chart::ChartApplet engine;
    engine.setXmlContents(table(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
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
    engine.setXmlContents(table(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    for (auto _ : state) benchmark::DoNotOptimize(engine.GetImageMap("detail.html", ""));
}

} // namespace

BENCHMARK(DrawBarChartPng)->Args({2, 2})->Args({20, 5})->Args({200, 10})->Unit(benchmark::kMillisecond);
BENCHMARK(DrawBarChartAndMap)->Args({2, 2})->Args({20, 5})->Args({200, 10})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
