#pragma once

#include <string>

// printf-style formatting of the program's texts ("%d", "%s" patterns).
std::string Format(const char* APattern, ...) __attribute__((format(printf, 1, 2)));
