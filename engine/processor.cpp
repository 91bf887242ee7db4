/*
 * Asks the processor once which of three instruction set extensions it offers and keeps the
 * answers in one record that the query functions read.
 */
#include "processor.h"

namespace {

struct TFeatures {
    bool Popcnt = false;
    bool Ssse3 = false;
    bool Sse41 = false;
};

// Asked once, on first use.
const TFeatures& Features()
{
    // If several threads make the first call together, one runs the lambda and the others wait.
    static const TFeatures features = [] {
        TFeatures found;
#if defined(__GNUC__) && defined(__x86_64__)
        __builtin_cpu_init();
        found.Popcnt = __builtin_cpu_supports("popcnt") != 0;
        found.Ssse3 = __builtin_cpu_supports("ssse3") != 0;
        found.Sse41 = __builtin_cpu_supports("sse4.1") != 0;
#endif
        return found;
    }();
    return features;
}

}  // namespace

bool ProcessorCountsBits()
{
    return Features().Popcnt;
}

bool ProcessorHasSsse3()
{
    return Features().Ssse3;
}

bool ProcessorHasSse41()
{
    return Features().Sse41;
}
