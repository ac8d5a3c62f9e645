// Drawing speed of the chart engine: a clustered bar chart at 400 x 300 encoded as PNG, in one
// process, for tables of 2 x 2, 20 x 5 and 200 x 10 values (the same data as the gnuplot
// comparison in chart_vs_gnuplot.sh); and the content editor's grid on a table of 10,000 x 50.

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

// The content editor's grid on a long document: opening it (reading the document and drawing the
// first screen), and one step of scrolling (drawing a screen further on, as a picture, and finding
// how many cells it shows whole), at the grid's size in the editor.
pv::chart::ChartApplet& TableGrid(pv::chart::ChartApplet& engine) {
    engine.SetDiagramClass("TABLE");
    auto& styles = engine.getStyles();
    styles.set("doAutoResize", false);
    styles.set("VScrollbarPolicy", 2);
    styles.set("HScrollbarPolicy", 2);
    engine.setSize(480, 320);
    return engine;
}

void OpenTableGrid(benchmark::State& state) {
    const std::string document = BenchTable(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        pv::chart::ChartApplet engine;
        TableGrid(engine).setXmlContents(document);
        pv::chart::ImImageWriter writer;
        benchmark::DoNotOptimize(writer.encode(*engine.getChartImage()));
    }
}

void ScrollTableGrid(benchmark::State& state) {
    pv::chart::ChartApplet engine;
    TableGrid(engine).setXmlContents(BenchTable(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    pv::chart::ImImageWriter writer;
    int top = 0;
    for (auto _ : state) {
        top = (top + 997) % engine.rowCount();
        engine.scrollTable(top, top % engine.colCount());
        benchmark::DoNotOptimize(writer.encode(*engine.getChartImage()));
        benchmark::DoNotOptimize(engine.wholeCellsInView());
    }
}

// Accepting the grid: the edited document written out again.
void WriteTableGrid(benchmark::State& state) {
    pv::chart::ChartApplet engine;
    TableGrid(engine).setXmlContents(BenchTable(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    for (auto _ : state) {
        engine.setValueAt(0, 0, "1");
        benchmark::DoNotOptimize(engine.XmlContents().size());
    }
}

} // namespace

BENCHMARK(OpenTableGrid)->Args({100, 5})->Args({10000, 50})->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollTableGrid)->Args({100, 5})->Args({10000, 50})->Unit(benchmark::kMillisecond);
BENCHMARK(WriteTableGrid)->Args({10000, 50})->Unit(benchmark::kMillisecond);
BENCHMARK(DrawBarChartPng)->Args({2, 2})->Args({20, 5})->Args({200, 10})->Unit(benchmark::kMillisecond);
BENCHMARK(DrawBarChartAndMap)->Args({2, 2})->Args({20, 5})->Args({200, 10})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
