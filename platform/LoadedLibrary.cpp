#include "platform/LoadedLibrary.h"

#include "engine/DtcError.h"
#include "engine/IniModule.h"

#include <dlfcn.h>

namespace pv {

void* LoadEntryBesideModule(const std::string& fileName, const char* entry, const std::string& what,
                            const std::string& source) {
    std::string path = IniModule::ModuleFolder() + fileName;
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) library = ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = ::dlerror();
        throw DtcError(429, "ActiveX component can't create object: the " + what + " (" + std::string(why ? why : path) + ")",
                       source);
    }
    void* address = ::dlsym(library, entry);
    if (!address) throw DtcError(429, "The " + what + " " + path + " has no entry point", source);
    return address;
}

} // namespace pv
