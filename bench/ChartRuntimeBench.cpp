// The chart control's run-time text for a chart of 200 x 10 values, as the host asks for it on
// every save.

#include "controls/ChartDTC.h"
#include "controls/page/PageSite.h"
#include "engine/IniModule.h"
#include "platform/SettingsStore.h"

#include "BenchData.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {


void ChartRuntimeText(benchmark::State& state) {
    auto previous = pv::currentSettingsStore();
    pv::IniModule::UseInstallFolder(PV_SOURCE_DIR "/install");
    auto site = std::make_shared<pv::page::PageSite>("Chart1", 400, 300, nullptr);
    pv::ChartDTC chart(site);
    chart.InitObject();
    std::string contents = BenchTable(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    chart.SetProperty("Contents", contents);
    chart.XmlContents(contents);
    size_t bytes = 0;
    for (auto _ : state) bytes = chart.GetRuntimeText().size();
    state.counters["bytes"] = static_cast<double>(bytes);
    pv::setSettingsStore(previous);
}

} // namespace

BENCHMARK(ChartRuntimeText)->Args({200, 10})->Args({20, 5})->Unit(benchmark::kMillisecond);
