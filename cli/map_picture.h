#pragma once

#include "records.h"

#include <string>
#include <vector>

// The results map of ARecords drawn into AFile, PNG or SVG by its suffix, on
// Qt's offscreen platform: no display is needed. Nothing is left under AFile
// when it fails; AError then says why.
bool SaveMapPicture(const std::vector<TPairRecord>& ARecords, const std::string& AFile, std::string& AError);
