#include "platform/Workbook.h"

#include "engine/DtcError.h"
#include "engine/IniModule.h"

#include <dlfcn.h>

namespace pv {

namespace {

using OpenEntry = Workbook* (*)(const std::string&);

OpenEntry load() {
    // Installed beside this library.
    std::string path = IniModule::ModuleFolder() + "libPlotvaneWorkbook.so";
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) library = ::dlopen("libPlotvaneWorkbook.so", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = ::dlerror();
        throw DtcError(429, "ActiveX component can't create object: the workbook reader library (" +
                                std::string(why ? why : path) + ")",
                       "Workbook");
    }
    auto open = reinterpret_cast<OpenEntry>(::dlsym(library, "PlotvaneOpenWorkbook"));
    if (!open) throw DtcError(429, "The workbook reader library " + path + " has no entry point", "Workbook");
    return open;
}

} // namespace

std::unique_ptr<Workbook> LoadWorkbook(const std::string& path) {
    static OpenEntry open = load();
    return std::unique_ptr<Workbook>(open(path));
}

} // namespace pv
