#pragma once

// Component-wise comparison of engine vectors for the math tests.

#include <gtest/gtest.h>

#include "Math/Vector3.h"

namespace ZELK {
namespace testing {

inline void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace testing
} // namespace ZELK
