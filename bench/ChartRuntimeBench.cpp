// The chart control's run-time text for a chart of 200 x 10 values, as the host asks for it on
// every save.

#include "controls/ChartDTC.h"
#include "controls/page/PageSite.h"
#include "engine/IniModule.h"
#include "platform/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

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

void ChartRuntimeText(benchmark::State& state) {
    auto settings = std::make_shared<pv::SettingsOverlay>(pv::currentSettingsStore());
    settings->setOverride(pv::IniModule::ApplicationName, "Default", "PATH", PV_SOURCE_DIR "/install");
    auto previous = pv::setSettingsStore(settings);
    auto site = std::make_shared<pv::page::PageSite>("Chart1", 400, 300, nullptr);
    pv::ChartDTC chart(site);
    chart.InitObject();
    std::string contents = table(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    chart.SetProperty("Contents", contents);
    chart.XmlContents(contents);
    size_t bytes = 0;
    for (auto _ : state) bytes = chart.GetRuntimeText().size();
    state.counters["bytes"] = static_cast<double>(bytes);
    pv::setSettingsStore(previous);
}

} // namespace

BENCHMARK(ChartRuntimeText)->Args({200, 10})->Args({20, 5})->Unit(benchmark::kMillisecond);
