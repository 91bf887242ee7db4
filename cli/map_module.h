#pragma once

#include "map_picture.h"

#include <string>

// The picture module's entries.
struct TMapModule {
    TSaveMapPicture SaveMap = nullptr;
    TSaveCountMapPicture SaveCountMap = nullptr;
};

// The picture module beside the tool (in the build) or in its library folder
// (once installed), loaded on first use; nullptr with the reason in AError when
// it cannot be had. The places are taken from where the tool itself lies, never
// from the environment or the working folder.
const TMapModule* LoadMapModule(std::string& AError);
