#include <gtest/gtest.h>

#include "LogCaptureSink.h"
#include "Util/WorldConfig.h"

namespace ZELK {
namespace {

using testing::ScopedLogRecorder;

class WorldConfigTest : public ::testing::Test
{
protected:
    void SetUp() override { WorldConfig::resetToDefaults(); }
    void TearDown() override { WorldConfig::resetToDefaults(); }
    ScopedLogRecorder log;
};

TEST_F(WorldConfigTest, WithoutAFileEveryValueKeepsItsDefault)
{
    EXPECT_FALSE(WorldConfig::ReLoad());
    EXPECT_TRUE(log.contains("setting.json is not found, WorldConfig use default value"));
    EXPECT_EQ(WorldConfig::phyHz, 120);
    EXPECT_EQ(WorldConfig::mapSyncNums, 5);
    EXPECT_TRUE(WorldConfig::runSolveTouch);
    EXPECT_EQ(WorldConfig::partModelViewDistance, 512.0f);
    EXPECT_EQ(WorldConfig::lowEndDeviceMemoryLimit, 128u);
    EXPECT_EQ(WorldConfig::collisionMatrix[5], 0xFFFFFFFFu);
}

TEST_F(WorldConfigTest, ValuesOfTheWrongTypeAreKeptAndNamed)
{
    ASSERT_TRUE(
        WorldConfig::Load("{\"mapSyncNums\": 7.5, \"phyHz\": 60, \"maxTextureSize\": 4294967296,"
                          " \"partModelViewDistance\": 10, \"gameZip\": \"extra.zip\", \"useNewUI\": 1}"));
    EXPECT_EQ(WorldConfig::mapSyncNums, 5);
    EXPECT_TRUE(log.contains("type does not match in WorldConfig: mapSyncNums"));
    EXPECT_EQ(WorldConfig::maxTextureSize, 2048);
    EXPECT_TRUE(log.contains("type does not match in WorldConfig: maxTextureSize"));
    EXPECT_FALSE(WorldConfig::useNewUI);
    EXPECT_EQ(WorldConfig::phyHz, 60);
    EXPECT_EQ(WorldConfig::partModelViewDistance, 10.0f);
    EXPECT_EQ(WorldConfig::gameZip, "extra.zip");
    EXPECT_TRUE(log.contains("WorldConfig is loaded"));
}

TEST_F(WorldConfigTest, AParseErrorChangesNothing)
{
    EXPECT_FALSE(WorldConfig::Load("{\"phyHz\": 60,"));
    EXPECT_EQ(WorldConfig::phyHz, 120);
    EXPECT_TRUE(
        log.contains("Failed to parse game setting.json: offset 13, Missing a name for object member."));
    EXPECT_FALSE(WorldConfig::Load(std::string(200000, '[')));
}

TEST_F(WorldConfigTest, TheCollisionMatrixIsMadeSymmetricFromItsLowerTriangle)
{
    ASSERT_TRUE(WorldConfig::Load("{\"collisionMatrix\": [\"0\", \"11\"]}"));
    EXPECT_EQ(WorldConfig::collisionMatrix[0], 0xFFFFFFFEu);
    EXPECT_EQ(WorldConfig::collisionMatrix[1], 0xFFFFFFFFu);
    EXPECT_EQ(WorldConfig::collisionMatrix[2], 0xFFFFFFFFu);

    ASSERT_TRUE(WorldConfig::Load("{\"collisionMatrix\": [-1, 0]}"));
    EXPECT_EQ(WorldConfig::collisionMatrix[0], 0xFFFFFFFDu);
    EXPECT_EQ(WorldConfig::collisionMatrix[1], 0xFFFFFFFCu);

    ASSERT_TRUE(WorldConfig::Load("{\"collisionMatrix\": [4294967295, \"10x\"]}"));
    EXPECT_EQ(WorldConfig::collisionMatrix[0], 0xFFFFFFFFu);
    EXPECT_TRUE(log.contains("Invalid json type for collisoinMatrix"));
    EXPECT_TRUE(log.contains("Invalid binary number format: invalid bitset char"));

    ASSERT_TRUE(WorldConfig::Load("{\"collisionMatrix\": 3}"));
    EXPECT_TRUE(log.contains("type does not match in WorldConfig: collisionMatrix"));
}

TEST_F(WorldConfigTest, PrintLogsOneSettingByItsKey)
{
    EXPECT_TRUE(WorldConfig::Print("phyHz"));
    EXPECT_TRUE(WorldConfig::Print("runSolveTouch"));
    EXPECT_FALSE(WorldConfig::Print("collisionMatrix"));
    EXPECT_TRUE(log.contains("phyHz = 120"));
    EXPECT_TRUE(log.contains("runSolveTouch = 1"));
}

} // namespace
} // namespace ZELK
