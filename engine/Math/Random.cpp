#include "Math/ZelkMath.h"

namespace ZELK {

namespace {
// Each thread starts where the C run-time starts a program: seed 1.
thread_local uint32_t tRandomState = 1;
} // namespace

void Math::SeedRandom(uint32_t seed)
{
    tRandomState = seed;
}

int32_t Math::Random15()
{
    tRandomState = tRandomState * 214013u + 2531011u;
    return static_cast<int32_t>((tRandomState >> 16) & 0x7FFF);
}

float Math::UnitRandom(uint32_t seed)
{
    if (seed != 0)
        SeedRandom(seed);
    return static_cast<float>(Random15()) * (1.0f / 32767.0f);
}

float Math::RangeRandom(float a, float b, uint32_t seed)
{
    return a + (b - a) * UnitRandom(seed);
}

float Math::RangeRandomInt(int32_t a, int32_t b, uint32_t seed)
{
    return RangeRandom(static_cast<float>(a), static_cast<float>(b), seed);
}

} // namespace ZELK
