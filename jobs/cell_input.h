#pragma once

#include <string>
#include <string_view>

// Reads a square name typed by the user ("A1" .. "H8", upper case, nothing
// trimmed). On success writes the 0-based ACol and ARow; on failure leaves them
// alone and writes the message for the user into AMessage. AText is UTF-8 and its
// length is counted in characters. The message's line break is a carriage return.
bool ParseCell(std::string_view AText, int& ACol, int& ARow, std::string& AMessage);
// The same on an ASize x ASize board, 5 <= ASize <= 16: a column letter from A
// and a row number from 1 without leading zero ("A1" .. "P16"); the messages
// name the board's last letter and row. On 8 x 8 it is the reader above.
bool ParseCell(std::string_view AText, int ASize, int& ACol, int& ARow, std::string& AMessage);
// The same, with AShown standing for the text in the message.
bool ParseCell(std::string_view AText, int ASize, int& ACol, int& ARow, std::string& AMessage, std::string_view AShown);
// The same on a board of AColumns x ARows: a letter up to the last column, then a row.
bool ParseCell(std::string_view AText, int AColumns, int ARows, int& ACol, int& ARow, std::string& AMessage,
               std::string_view AShown);
