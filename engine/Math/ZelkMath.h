#pragma once

// Constants and clamped helpers shared by the math types.

#include <cmath>
#include <cstdint>

namespace ZELK {

class Math
{
public:
    static constexpr float PI = 3.1415927f;
    static constexpr float HALF_PI = 1.5707964f;
    static constexpr float DEG_TO_RAD = 0.01745329f;
    static constexpr float RAD_TO_DEG = 57.29577f;

    // acos with its argument clamped to [-1, 1]; a NaN gives PI.
    static float ACos(float x)
    {
        if (!(x > -1.0f))
            return PI;
        return x < 1.0f ? std::acos(x) : 0.0f;
    }

    // asin with its argument clamped to [-1, 1]; a NaN gives -PI/2.
    static float ASin(float x)
    {
        if (!(x > -1.0f))
            return -HALF_PI;
        return x < 1.0f ? std::asin(x) : HALF_PI;
    }

    // Effect randomness repeats the classic C run-time sequence on every platform: a per-thread
    // linear congruential generator (state * 214013 + 2531011, the high 15 bits), so the same
    // seed gives the same particles. A seed of 0 keeps the thread's current sequence.
    static void SeedRandom(uint32_t seed);
    // 0..32767.
    static int32_t Random15();
    // [0, 1], both ends reachable.
    static float UnitRandom(uint32_t seed = 0);
    static float RangeRandom(float a, float b, uint32_t seed = 0);
    static float RangeRandomInt(int32_t a, int32_t b, uint32_t seed = 0);

    // Maps a normalised rectangle into rect (both with left, top, right and bottom), as used for
    // texture sub-rectangles.
    template <typename Rect> static Rect RemapRect(const Rect& rect, const Rect& normalised)
    {
        Rect out = rect;
        const float w = rect.right - rect.left;
        const float h = rect.bottom - rect.top;
        out.left = rect.left + w * normalised.left;
        out.top = rect.top + h * normalised.top;
        out.right = rect.left + w * normalised.right;
        out.bottom = rect.top + h * normalised.bottom;
        return out;
    }
};

} // namespace ZELK
