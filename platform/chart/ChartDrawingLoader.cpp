#include "platform/chart/ChartDrawing.h"

#include "engine/DtcError.h"
#include "engine/IniModule.h"

#include <dlfcn.h>

namespace pv::chart {

namespace {

ChartDrawing* load() {
    // Installed beside this library.
    std::string path = IniModule::ModuleFolder() + "libPlotvane3D.so";
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) library = ::dlopen("libPlotvane3D.so", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = ::dlerror();
        throw DtcError(429, "ActiveX component can't create object: the chart drawing library (" +
                                std::string(why ? why : path) + ")",
                       "Plotvane3D.ChartApplet");
    }
    auto create = reinterpret_cast<ChartDrawing* (*)()>(::dlsym(library, "PlotvaneCreateChartDrawing"));
    if (!create) throw DtcError(429, "The chart drawing library " + path + " has no entry point", "Plotvane3D.ChartApplet");
    return create();
}

} // namespace

ChartDrawing& Drawing() {
    static ChartDrawing* drawing = load();
    return *drawing;
}

} // namespace pv::chart
