/*
 * Finds the picture module by the path of the running executable and resolves its two drawing
 * functions. The outcome is kept in the function's statics: the first call does the search, and
 * later calls return the same entries or repeat the same reason.
 */
#include "map_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

const TMapModule* LoadMapModule(std::string& AError)
{
    static TMapModule entries;
    static std::string problem;
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::error_code error;
        const std::filesystem::path tool = std::filesystem::read_symlink("/proc/self/exe", error);
        const std::filesystem::path folder = tool.parent_path();
        for (const std::filesystem::path& place :
             {folder / MapModuleName, folder / QUORVANE_MODULE_FROM_BIN / MapModuleName}) {
            // Without the executable's path the folder is empty, and dlopen would look up the bare
            // module name in the loader's own search path; so nothing is opened then.
            void* module = error ? nullptr : dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                if (const char* reason = dlerror(); reason && problem.empty())
                    problem = reason;
                continue;
            }
            // A module counts only with both entries; otherwise the next place is tried.
            entries.SaveMap = reinterpret_cast<TSaveMapPicture>(dlsym(module, MapModuleEntry));
            entries.SaveCountMap = reinterpret_cast<TSaveCountMapPicture>(dlsym(module, CountMapModuleEntry));
            if (entries.SaveMap && entries.SaveCountMap)
                break;
        }
        if (!(entries.SaveMap && entries.SaveCountMap) && problem.empty())
            problem = "the picture module " + std::string(MapModuleName) + " was not found beside the tool";
    }
    if (entries.SaveMap && entries.SaveCountMap)
        return &entries;
    AError = "cannot draw pictures: " + problem;
    return nullptr;
}
