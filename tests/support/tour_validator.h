#pragma once

#include "board_text.h"

#include <string>

// Checks, without the engine's help, that AShown is an open knight's tour as a
// person sees it: numbers 1..64 each once, each step a knight's move, 1 on the
// start square and 64 on the end square (0-based columns and rows). Returns an
// empty string for a valid tour, otherwise what is wrong.
std::string ValidateTour(const TShownBoard& AShown, int AStartCol, int AStartRow, int AEndCol, int AEndRow);
