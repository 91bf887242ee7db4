#pragma once

#include <QString>

#include <string_view>

// A text of the tour jobs, which write UTF-8, as Qt's controls take it.
inline QString FromUtf8(std::string_view AText)
{
    return QString::fromUtf8(AText.data(), static_cast<qsizetype>(AText.size()));
}
