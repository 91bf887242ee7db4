#pragma once

#include "tour_reader.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

// Every tour in AText, read as the check reads a file.
inline std::vector<TReadTour> ReadAll(const std::string& AText, std::optional<TTourShape> AShape = std::nullopt)
{
    std::istringstream in(AText);
    TTourReader reader(in, AShape);
    std::vector<TReadTour> tours;
    while (std::optional<TReadTour> tour = reader.Next())
        tours.push_back(std::move(*tour));
    return tours;
}
