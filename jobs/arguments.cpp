/*
 * Reads whole numbers and board shapes from command-line text, giving nullopt for whatever breaks
 * a rule. ParseBoardShape cuts the text in two and leaves the digits and range of each side to
 * ParseWholeNumber.
 */
#include "arguments.h"

#include <algorithm>
#include <charconv>

std::optional<std::int64_t> ParseWholeNumber(std::string_view AText, std::int64_t AMin, std::int64_t AMax)
{
    if (AText.empty() || !std::all_of(AText.begin(), AText.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), value);
    // Plain digits can still overflow 64 bits; from_chars then reports an error and the number is
    // refused.
    if (error != std::errc() || end != AText.data() + AText.size() || value < AMin || value > AMax)
        return std::nullopt;
    return value;
}

std::optional<TTourShape> ParseBoardShape(std::string_view AText)
{
    const std::size_t cross = AText.find_first_of("xX");
    const std::string_view columnsText = AText.substr(0, cross);
    // Without a cross, "9" serves for both sides; "9x" leaves an empty rows text, which is
    // refused.
    const std::string_view rowsText = cross == std::string_view::npos ? columnsText : AText.substr(cross + 1);
    const auto columns = ParseWholeNumber(columnsText, MinBoardSide, MaxBoardSide);
    const auto rows = ParseWholeNumber(rowsText, MinBoardSide, MaxBoardSide);
    if (!columns || !rows)
        return std::nullopt;
    return TTourShape{static_cast<int>(*columns), static_cast<int>(*rows)};
}
