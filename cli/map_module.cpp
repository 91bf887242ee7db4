/*
 * Finds the picture module from the path of the running program, loads it and hands out its entry
 * function. The outcome of the first call, good or bad, is kept in static variables and repeated
 * by later calls.
 */
#include "map_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

TSaveMapPicture LoadMapModule(std::string& AError)
{
    static TSaveMapPicture entry = nullptr;
    static std::string problem;
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::error_code error;
        const std::filesystem::path tool = std::filesystem::read_symlink("/proc/self/exe", error);
        const std::filesystem::path folder = tool.parent_path();
        for (const std::filesystem::path& place :
             {folder / MapModuleName, folder / QUORVANE_MODULE_FROM_BIN / MapModuleName}) {
            void* module = error ? nullptr : dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                // Keeps the first reason only, which is the one for the folder of the tool itself.
                if (const char* reason = dlerror(); reason && problem.empty())
                    problem = reason;
                continue;
            }
            // The module is never closed, so the pointer stays valid until the program ends.
            entry = reinterpret_cast<TSaveMapPicture>(dlsym(module, MapModuleEntry));
            if (entry)
                break;
        }
        if (!entry && problem.empty())
            problem = "the picture module " + std::string(MapModuleName) + " was not found beside the tool";
    }
    if (!entry)
        AError = "cannot draw pictures: " + problem;
    return entry;
}
