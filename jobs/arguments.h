#pragma once

#include "tour_reader.h"

#include <cstdint>
#include <optional>
#include <string_view>

// What the command lines of the window and of the batch tool read alike.

// A whole number written in plain digits only (no sign, no blank, no other
// character), within [AMin, AMax]; none otherwise.
std::optional<std::int64_t> ParseWholeNumber(std::string_view AText, std::int64_t AMin, std::int64_t AMax);

// A board's shape: N for N x N, or COLUMNSxROWS ("9x6", "9X6"), each side a
// whole number from MinBoardSide to MaxBoardSide; none otherwise.
std::optional<TTourShape> ParseBoardShape(std::string_view AText);
