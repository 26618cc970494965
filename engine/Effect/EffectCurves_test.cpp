#include "Effect/EffectCurves.h"

#include <gtest/gtest.h>

namespace ZELK {
namespace {

TEST(SampleBezier, SamplesRunFromTheFirstPointAtEvenSteps)
{
    std::vector<Vector3> out{{9, 9, 9}};
    EXPECT_FALSE(sampleBezier(std::vector<Vector3>{{1, 2, 3}}, out, 2.0f));
    EXPECT_EQ(out.size(), 1u) << "untouched";

    ASSERT_TRUE(sampleBezier(std::vector<Vector3>{{0, 0, 0}, {8, 0, 0}}, out, 4.0f));
    ASSERT_EQ(out.size(), 5u);
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_FLOAT_EQ(out[i].x, 2.0f * float(i)) << "a straight segment, evenly spaced";

    const std::vector<Vector3> five{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {3, 2, 0}, {4, 0, 0}};
    ASSERT_TRUE(sampleBezier(five, out, 2.0f));
    EXPECT_EQ(out.size(), 9u);
    EXPECT_FLOAT_EQ(out.back().x, 4.0f);

    std::vector<Vector4> four;
    ASSERT_TRUE(sampleBezier(std::vector<Vector4>{{1, 2, 3, 4}, {5, 6, 7, 8}, {0, 0, 0, 0}, {1, 1, 1, 1}},
                             four, 0.25f));
    ASSERT_EQ(four.size(), 1u) << "no step: the first point alone";
    EXPECT_FLOAT_EQ(four[0].w, 4.0f);
    ASSERT_TRUE(sampleBezier(std::vector<Vector3>{{0, 0, 0}, {1, 1, 1}}, out, -3.0f));
    EXPECT_EQ(out.size(), 1u) << "a negative density is no step either";
}

TEST(FractalNoise, OctavesHalveThePeriodAndTheSeedReproducesTheTable)
{
    FractalNoise a, b;
    ASSERT_TRUE(a.setup(256, 2.0f, 8, 0.5f, 5, 2343));
    EXPECT_EQ(a.getOctaveCount(), 4);
    const int32_t periods[4] = {8, 4, 2, 1};
    float total = 0;
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(a.getOctavePeriod(i), periods[i]);
        EXPECT_GE(a.getOctaveOffset(i), 0);
        EXPECT_LT(a.getOctaveOffset(i), 1023);
        total += a.getOctaveWeight(i);
    }
    EXPECT_NEAR(total, 2.0f, 1e-5f) << "weights share the amplitude";
    EXPECT_NEAR(a.getOctaveWeight(1), a.getOctaveWeight(0) * 0.5f, 1e-6f);

    ASSERT_TRUE(b.setup(256, 2.0f, 8, 0.5f, 5, 2343));
    for (int32_t i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(a.getTableEntry(i)[c], b.getTableEntry(i)[c]);

    FractalNoise one;
    ASSERT_TRUE(one.setup(64, 3.0f, 1, 0.5f, 5, 7));
    EXPECT_EQ(one.getOctaveCount(), 1);
    EXPECT_FLOAT_EQ(one.getOctaveWeight(0), 3.0f);

    FractalNoise many;
    EXPECT_FALSE(many.setup(64, 1.0f, 8, 0.5f, 20, 7));
    EXPECT_EQ(many.getTableSize(), 64) << "the table is still built";
    EXPECT_FALSE(many.setup(0, 1.0f, 8, 0.5f, 2, 7));
}

TEST(FractalNoise, EvaluationWrapsAndRidgedNoiseIsNonNegative)
{
    FractalNoise noise;
    ASSERT_TRUE(noise.setup(256, 2.0f, 1, 0.5f, 5, 2343));
    float out[3] = {};
    for (float x : {-1000.5f, -3.25f, 0.0f, 17.75f, 5000.0f}) {
        noise.evaluate(x, out, 3);
        for (float v : out)
            EXPECT_GE(v, 0.0f) << x;
    }
    // Whole steps of the table's size land on the same entries.
    float again[3] = {};
    noise.evaluate(-3.25f, out, 2);
    noise.evaluate(-3.25f + 256.0f, again, 2);
    EXPECT_NEAR(out[0], again[0], 1e-4f);
    EXPECT_NEAR(out[1], again[1], 1e-4f);

    noise.setAbsolute(false);
    bool negative = false;
    for (int i = 0; i < 200; ++i) {
        noise.evaluate(float(i) * 0.37f, out, 1);
        negative = negative || out[0] < 0.0f;
    }
    EXPECT_TRUE(negative) << "signed noise goes below zero";
}

} // namespace
} // namespace ZELK
