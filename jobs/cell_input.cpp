#include "cell_input.h"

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
    return ParseCell(AText, ACol, ARow, AMessage, AText);
}

bool ParseCell(std::string_view AText, int& ACol, int& ARow, std::string& AMessage, std::string_view AShown)
{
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
