#include "base/ModuleFolder.h"

#include "base/TextUtil.h"

#include <dlfcn.h>
#include <filesystem>
#include <link.h>

namespace pv {

namespace {

std::string folderOf(const std::string& file) {
    size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

std::string findModuleFolder() {
    // The loaded object holding this code (a look-up among the loaded objects' address ranges;
    // dladdr would also search the symbol table for the nearest symbol, thousands of them in the
    // command, at a fifth of a short template run's time).
    dl_find_object found{};
    if (::_dl_find_object(reinterpret_cast<void*>(&ModuleFolder), &found) != 0) return {};
    const link_map* map = found.dlfo_link_map;
    std::error_code ec;
    if (map && map->l_name && *map->l_name) {
        std::string file = std::filesystem::absolute(map->l_name, ec).string();
        return folderOf(std::string(TrimSpaces(ec ? std::string(map->l_name) : file)));
    }
    // Linked into the program itself (the command is): the library's files lie where the
    // library is installed beside the program ("lib/plotvane" of an installed tree, "lib" of the
    // build tree).
    std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) return {};
    std::string programFolder = folderOf(program);
    for (const char* relative : {"../lib/plotvane/", "../lib/"}) {
        std::filesystem::path folder = std::filesystem::path(programFolder + relative).lexically_normal();
        if (std::filesystem::exists(folder / "libPlotvaneDTC3D.so", ec)) return folder.string();
    }
    return programFolder;
}

} // namespace

std::string ModuleFolder() {
    // Where the library lies does not change while it runs.
    static const std::string folder = findModuleFolder();
    return folder;
}

} // namespace pv
