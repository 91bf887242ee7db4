#pragma once

#include <string>

// printf-style formatting of the program's texts ("%d", "%s" patterns).
std::string Format(const char* APattern, ...) __attribute__((format(printf, 1, 2)));

// A time still to wait, roughly: "less than a minute left", "about 12 min left",
// "about 2 h 05 min left".
std::string TimeLeft(double ASeconds);
