/*
 * Loads a library, first from the module's own folder and then by the system's search, and returns
 * the address of one symbol in it. The library is not closed after success, so the address stays
 * usable.
 */
#include "platform/LoadedLibrary.h"

#include "base/DtcError.h"
#include "base/ModuleFolder.h"

#include <dlfcn.h>
#include <unistd.h>

namespace pv {

void* LoadEntryBesideModule(const std::string& fileName, const char* entry, const std::string& what,
                            const std::string& source) {
    std::string path = ModuleFolder() + fileName;
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // The reason it could not be loaded from beside the module says more than the search's.
    const char* besideWhy = library ? nullptr : ::dlerror();
    std::string why = besideWhy ? besideWhy : path;
    // The search runs only when no file is there. A file that exists but fails to load is reported
    // with its own reason, not hidden by another copy.
    if (!library && ::access(path.c_str(), F_OK) != 0) {
        library = ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
        const char* searchWhy = library ? nullptr : ::dlerror();
        if (searchWhy) why = searchWhy;
    }
    if (!library)
        throw DtcError(429, "ActiveX component can't create object: the " + what + " (" + why + ")", source);
    void* address = ::dlsym(library, entry);
    if (!address) throw DtcError(429, "The " + what + " " + path + " has no entry point", source);
    return address;
}

} // namespace pv
