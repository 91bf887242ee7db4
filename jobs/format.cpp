#include "format.h"

#include <cstdarg>
#include <cstdio>

std::string Format(const char* APattern, ...)
{
    va_list args;
    va_start(args, APattern);
    va_list sizing;
    va_copy(sizing, args);
    const int length = std::vsnprintf(nullptr, 0, APattern, sizing);
    va_end(sizing);

    std::string text(static_cast<std::size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, APattern, args);
    va_end(args);
    return text;
}
