#include "processor.h"

namespace {

#if defined(__GNUC__) && defined(__x86_64__)
bool Supports(bool (*AAsk)())
{
    __builtin_cpu_init();
    return AAsk();
}
#endif

}  // namespace

bool ProcessorCountsBits()
{
#if defined(__GNUC__) && defined(__x86_64__)
    static const bool has = Supports([] { return __builtin_cpu_supports("popcnt") != 0; });
    return has;
#else
    return false;
#endif
}

bool ProcessorHasSsse3()
{
#if defined(__GNUC__) && defined(__x86_64__)
    static const bool has = Supports([] { return __builtin_cpu_supports("ssse3") != 0; });
    return has;
#else
    return false;
#endif
}

bool ProcessorHasSse41()
{
#if defined(__GNUC__) && defined(__x86_64__)
    static const bool has = Supports([] { return __builtin_cpu_supports("sse4.1") != 0; });
    return has;
#else
    return false;
#endif
}
