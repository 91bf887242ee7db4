#pragma once

#include <cstdint>

// The tries of every attempt of twelve fixed batches, quadrants 1 to 4 at budgets
// 100, 1000 and 5000, added up: any change to the order or the bounds of the
// search changes it.
std::int64_t SignatureTries();
