#pragma once

#include "end_counts.h"
#include "records.h"

#include <string>
#include <vector>

// The pictures of the results map and of the tour counts live in a module of
// their own, loaded only when a map is asked for, so that the batch tool itself
// starts without Qt.
inline constexpr const char* MapModuleName = "quorvane-map.so";
inline constexpr const char* MapModuleEntry = "QuorvaneSaveMapPicture";
inline constexpr const char* CountMapModuleEntry = "QuorvaneSaveCountMapPicture";

// The module's entry: the results map of ARecords, a batch as ABatch describes
// it, drawn into AFile, PNG or SVG by its suffix, on Qt's offscreen platform (no
// display is needed). Nothing is left under AFile when it fails; AError then
// holds the reason, without the name.
using TSaveMapPicture = bool (*)(const std::vector<TPairRecord>& ARecords, const TBatchInfo& ABatch,
                                 const std::string& AFile, std::string& AError);
// Its second entry, the same for the heat map of the tour counts from one start square.
using TSaveCountMapPicture = bool (*)(const TEndCounts& ACounts, const std::string& AFile, std::string& AError);
