#pragma once

#include "board.h"

#include <array>
#include <string>
#include <string_view>

// Boards drawn as text: 8 rows, row "1" first, 8 whitespace-separated fields per
// row, each a move number or "." for an empty square.
using TShownBoard = std::array<std::array<int, TBoard::BoardSize>, TBoard::BoardSize>;  // [col][row]

// Puts the path drawn in AText on ABoard (moves 1..k, rotation 0, normal
// numbering), as MakeMove would have placed it.
void LoadPath(TBoard& ABoard, std::string_view AText);

// The numbers a person sees on ABoard, 0 where a cell shows none.
TShownBoard ShownBoard(const TBoard& ABoard);

// AText parsed as a drawn board.
TShownBoard ParseShownBoard(std::string_view AText);
