#include "Scene/GameObject.h"

#include <gtest/gtest.h>

#include "LogCaptureSink.h"
#include "Scene/SceneNode.h"

namespace ZELK {
namespace {

using testing::ScopedLogRecorder;

class Plain : public GameObject
{
public:
    Plain() : GameObject(nullptr, 4) {}
    ~Plain() override
    {
        unprepareIfPrepared();
        delete sceneNode;
    }
    bool _prepare_obj() override
    {
        sceneNode = new SceneNode();
        return ready;
    }
    void unprepare() override { ++unprepared; }
    void updateWorldBounds() override { ++boundsUpdates; }

    bool ready = true;
    int unprepared = 0, boundsUpdates = 0;
};

TEST(GameObject, PropertiesAndTheHeightOffset)
{
    Plain o;
    o.heightOffset = 2;
    EXPECT_TRUE(o.setProperty("obj_position", "1, 3, 5"));
    EXPECT_EQ(o.position, Vector3(1, 5, 5)) << "the file's positions keep the scene's offset";
    o.setPosition(Vector3(1, 3, 5));
    EXPECT_EQ(o.position, Vector3(1, 3, 5));
    EXPECT_TRUE(o.setProperty("obj_piror", "7"));
    EXPECT_EQ(o.priority, 7u);
    EXPECT_TRUE(o.setProperty("obj_viewdistance", "x"));
    EXPECT_EQ(o.viewDistance, 0.0f) << "numbers that do not parse read as 0";
    EXPECT_TRUE(o.setProperty("obj_yaw", "90"));
    EXPECT_EQ(o.orientation, Quaternion::IDENTITY) << "angles before preparation are only stored";
    EXPECT_FALSE(o.setProperty("obj_unknown", "1"));
}

TEST(GameObject, PositionsOutsideTheLimitAreRefused)
{
    Plain o;
    ScopedLogRecorder log;
    EXPECT_TRUE(o.setProperty("obj_position", "10000, 0, 0"));
    EXPECT_EQ(o.position.x, 10000.0f);
    o.setPosition(Vector3(10000.5f, 0, 0));
    EXPECT_EQ(o.position.x, 10000.0f);
    o.setPosition(Vector3(NAN, 0, 0));
    EXPECT_EQ(o.position.x, 10000.0f);
    EXPECT_TRUE(log.contains("position is invalid! name:[] resource:[] 10000 0 0"));
}

TEST(GameObject, PreparationStatesAndTheScaleWarning)
{
    Plain o;
    o.ready = false;
    o.prepare();
    EXPECT_EQ(o.state, 2);
    delete o.sceneNode;
    o.ready = true;
    o.prepare();
    EXPECT_TRUE(o.isPrepared());
    EXPECT_TRUE(o.setProperty("obj_yaw", "90"));
    EXPECT_NE(o.orientation, Quaternion::IDENTITY) << "after preparation an angle turns the object";
    ScopedLogRecorder log;
    o.setScale(Vector3(101, 1, 1));
    EXPECT_TRUE(log.contains("one of scale 101.00 1.00 1.00 is over 100.00"));
    EXPECT_EQ(o.sceneNode->getLocalScaling(), Vector3(101, 1, 1));
    o.unprepareIfPrepared();
    EXPECT_EQ(o.unprepared, 1);
    EXPECT_EQ(o.state, 0);
}

TEST(GameObject, WorldMatrixWithoutANodeIsScaleRotationAndPosition)
{
    Plain o;
    o.scale = Vector3(2, 3, 4);
    o.position = Vector3(5, 6, 7);
    const Matrix4& m = o.getWorldMatrix();
    EXPECT_EQ(m[0][0], 2.0f);
    EXPECT_EQ(m[1][1], 3.0f);
    EXPECT_EQ(m[2][2], 4.0f);
    EXPECT_EQ(m[3][0], 5.0f);
    EXPECT_EQ(m[3][2], 7.0f);
}

} // namespace
} // namespace ZELK
