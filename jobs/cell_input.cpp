/*
 * Turns text such as "C5" into a 0-based column and row, or into a message that says what is
 * accepted. The shorter overloads all end in the one that takes columns and rows, which has one
 * branch for the default board and a general one for other shapes. Both judge the length first, in
 * characters, and then the content. ACol and ARow are written on success alone, AMessage on
 * failure alone.
 */
#include "cell_input.h"

#include "board.h"
#include "format.h"

#include <algorithm>

namespace {

std::size_t CharacterCount(std::string_view AText)
{
    // Every byte that is not a UTF-8 continuation byte starts a character.
    return static_cast<std::size_t>(std::count_if(AText.begin(), AText.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

bool ParseCell(std::string_view AText, int& ACol, int& ARow, std::string& AMessage)
{
    return ParseCell(AText, DefaultBoardSize, ACol, ARow, AMessage, AText);
}

bool ParseCell(std::string_view AText, int ASize, int& ACol, int& ARow, std::string& AMessage)
{
    return ParseCell(AText, ASize, ACol, ARow, AMessage, AText);
}

bool ParseCell(std::string_view AText, int ASize, int& ACol, int& ARow, std::string& AMessage, std::string_view AShown)
{
    return ParseCell(AText, ASize, ASize, ACol, ARow, AMessage, AShown);
}

bool ParseCell(std::string_view AText, int AColumns, int ARows, int& ACol, int& ARow, std::string& AMessage,
               std::string_view AShown)
{
    if (AColumns == DefaultBoardSize && ARows == DefaultBoardSize) {
        if (CharacterCount(AText) != 2) {
            AMessage = "Invalid location ";
            AMessage += AShown;
            AMessage += ". Must be column 'A' to 'H'\r followed by row '1' to '8'";
            return false;
        }
        // Two characters of which one is not ASCII take more than two bytes.
        if (AText.size() != 2 || AText[0] < 'A' || AText[0] > 'H' || AText[1] < '1' || AText[1] > '8') {
            AMessage = "Location ";
            AMessage += AShown;
            AMessage += " is not valid, must be column 'A' to 'H'\r followed by row '1' to '8'";
            return false;
        }
        ACol = AText[0] - 'A';
        ARow = AText[1] - '1';
        return true;
    }
    const std::string shown(AShown);
    // AColumns must be 1 to 16, since it indexes the sixteen letters.
    const char lastLetter = ColLetters[static_cast<std::size_t>(AColumns - 1)];
    const std::size_t characters = CharacterCount(AText);
    // A third character is accepted from 10 rows up, where a row number can have two digits.
    if (characters < 2 || characters > (ARows >= 10 ? 3U : 2U)) {
        AMessage = Format("Invalid location %s. Must be column 'A' to '%c'\r followed by row '1' to '%d'", shown.c_str(),
                          lastLetter, ARows);
        return false;
    }
    // A letter of the board, then digits without a leading zero naming a row.
    int row = 0;
    // Equal byte and character counts rule out multi-byte characters, and the length test above
    // guarantees that AText[1] exists.
    bool valid = AText.size() == characters && AText[0] >= 'A' && AText[0] <= lastLetter && AText[1] != '0';
    for (std::size_t i = 1; valid && i < AText.size(); ++i) {
        valid = AText[i] >= '0' && AText[i] <= '9';
        // For "P16" row becomes 1, then 16. At most two digits get this far, so it cannot
        // overflow.
        row = row * 10 + (AText[i] - '0');
    }
    if (!valid || row < 1 || row > ARows) {
        AMessage = Format("Location %s is not valid, must be column 'A' to '%c'\r followed by row '1' to '%d'",
                          shown.c_str(), lastLetter, ARows);
        return false;
    }
    ACol = AText[0] - 'A';
    ARow = row - 1;
    return true;
}
