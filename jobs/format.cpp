/*
 * Builds the program's texts from printf patterns, in a stack buffer where they fit, and words a
 * remaining time.
 */
#include "format.h"

#include <array>
#include <cstdarg>
#include <cstdio>

std::string Format(const char* APattern, ...)
{
    // One pass for the short texts the program writes; a second one only for a
    // text longer than the buffer.
    va_list args;
    va_start(args, APattern);
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs this copy.
    va_copy(again, args);
    std::array<char, 256> buffer;
    const int length = std::vsnprintf(buffer.data(), buffer.size(), APattern, args);
    va_end(args);

    std::string text;
    // The length leaves out the terminating zero: 255 characters fit, 256 need the second pass. An
    // error leaves the text empty.
    if (length >= 0 && static_cast<std::size_t>(length) < buffer.size()) {
        text.assign(buffer.data(), static_cast<std::size_t>(length));
    } else if (length > 0) {
        text.resize(static_cast<std::size_t>(length));
        std::vsnprintf(text.data(), text.size() + 1, APattern, again);
    }
    va_end(again);
    return text;
}

std::string TimeLeft(double ASeconds)
{
    // Rounds to the nearest minute: 29 s gives 0, 30 s gives 1, and 7500 s gives 125, "about 2 h
    // 05 min left".
    const long long minutes = static_cast<long long>(ASeconds / 60 + 0.5);
    if (minutes < 1)
        return "less than a minute left";
    if (minutes < 60)
        return Format("about %lld min left", minutes);
    return Format("about %lld h %02lld min left", minutes / 60, minutes % 60);
}
