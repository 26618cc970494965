#include "Scene/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "LogCaptureSink.h"
#include "Scene/CameraMain.h"
#include "Scene/CameraManager.h"

namespace ZELK {
namespace {

using testing::ScopedLogRecorder;

// Transforms a point by a view-projection matrix and divides by w.
Vector3 project(const Matrix4& m, const Vector3& p)
{
    float out[4];
    for (int c = 0; c < 4; ++c)
        out[c] = p.x * m[0][c] + p.y * m[1][c] + p.z * m[2][c] + m[3][c];
    return Vector3(out[0] / out[3], out[1] / out[3], out[2] / out[3]);
}

TEST(Camera, WithoutARendererAspectIsOneUntilASizeIsSet)
{
    Camera camera(Camera::PM_PERSPECTIVE, false);
    EXPECT_EQ(camera.getWidth(), 0u);
    EXPECT_EQ(camera.getAspectRatio(), 1.0f);
    camera.setWidth(800);
    camera.setHeight(600);
    camera.update();
    EXPECT_FLOAT_EQ(camera.getAspectRatio(), 800.0f / 600.0f);
    camera.setFov(camera.getFov() + 5e-5f);
    EXPECT_FALSE(camera.isProjectionDirty()) << "a change within the tolerance is no change";
}

TEST(Camera, PerspectiveProjectionPutsTheLookedAtPointInTheCentre)
{
    Camera camera(Camera::PM_PERSPECTIVE, false);
    camera.setWidth(800);
    camera.setHeight(400);
    camera.setPosition(Vector3(0, 10, 10));
    camera.setTarget(Vector3(0, 0, 0));
    camera.setNearClip(1);
    camera.setFarClip(100);
    camera.update();
    const Vector3 centre = project(camera.getViewProjectionMatrix(), Vector3(0, 0, 0));
    EXPECT_NEAR(centre.x, 0, 1e-5);
    EXPECT_NEAR(centre.y, 0, 1e-5);
    // A point one unit to the camera's right lands right of the centre, above stays above.
    EXPECT_GT(project(camera.getViewProjectionMatrix(), camera.getRight()).x, 0);
    EXPECT_GT(project(camera.getViewProjectionMatrix(), Vector3(0, 1, 0)).y, 0);
    // Depth runs 0..1 from the near to the far plane without a renderer.
    const Vector3 d = camera.getDirection();
    EXPECT_NEAR(project(camera.getViewProjectionMatrix(), camera.getPosition() + d * 1.0f).z, 0, 1e-4);
    EXPECT_NEAR(project(camera.getViewProjectionMatrix(), camera.getPosition() + d * 100.0f).z, 1, 1e-4);
    // Every corner of the frustum is inside every plane (on its boundary).
    for (int c = 0; c < 8; ++c)
        for (int p = 0; p < 6; ++p)
            EXPECT_GT(camera.getFrustumPlanes()[p].getDistance(camera.getFrustumCorners()[c]), -1e-2)
                << "corner " << c << " plane " << p;
    EXPECT_LT(camera.getFrustumPlanes()[0].getDistance(camera.getPosition()), 0) << "behind the near plane";
}

TEST(Camera, OrthographicHeightComesFromTheSizeOrThePixels)
{
    Camera camera(Camera::PM_ORTHOGRAPHIC, false);
    camera.setWidth(600);
    camera.setHeight(600);
    camera.update();
    EXPECT_FLOAT_EQ(camera.getProjectionMatrix()[1][1], 2.0f / 600.0f);
    camera.setOrthographicSize(20);
    camera.update();
    EXPECT_FLOAT_EQ(camera.getProjectionMatrix()[1][1], 2.0f / 40.0f);
    EXPECT_EQ(camera.getProjectionMatrix2(), camera.getProjectionMatrix());
}

TEST(Camera, MirroringNegatesTheRightAxisInTheViewMatrix)
{
    Camera camera(Camera::PM_PERSPECTIVE, false);
    camera.update();
    const Vector3 right = camera.getRight();
    camera.setMirrored(true);
    camera.update();
    EXPECT_FLOAT_EQ(camera.getViewMatrix()[0][0], -right.x);
    EXPECT_FLOAT_EQ(camera.getViewMatrix()[2][0], -right.z);
}

TEST(Camera, DestroyingTheActiveCameraFallsBackToTheDefault)
{
    Camera* before = Camera::getActiveCamera();
    {
        Camera camera(Camera::PM_PERSPECTIVE, false);
        camera.setPosition(Vector3(1, 2, 3));
        Camera::setActive(&camera);
        EXPECT_EQ(Camera::getActiveCamera(), &camera);
        EXPECT_EQ(Camera::getActivePosition()[2], 3.0f);
    }
    EXPECT_NE(Camera::getActiveCamera(), nullptr);
    Camera::setActive(before);
}

TEST(CameraManager, LookupsAndWindowFollowing)
{
    CameraManager manager;
    EXPECT_EQ(manager.getMainCamera(), nullptr);
    Camera* a = manager.createCamera("A", Camera::PM_PERSPECTIVE, false);
    EXPECT_EQ(manager.createCamera("A", Camera::PM_ORTHOGRAPHIC, true), a);
    EXPECT_FALSE(a->isOrthographic()) << "the second call's mode is ignored";
    EXPECT_EQ(manager.findCamera("B"), nullptr);
    CameraMain* main = manager.createCameraMain("mainCamera", Camera::PM_PERSPECTIVE, false);
    EXPECT_EQ(manager.getMainCamera(), main);
    EXPECT_EQ(manager.createCameraMain("mainCamera", Camera::PM_PERSPECTIVE, false), main);
    ASSERT_EQ(manager.getMainCameras().size(), 1u);
    {
        ScopedLogRecorder log;
        EXPECT_EQ(manager.createCameraMain("A", Camera::PM_PERSPECTIVE, false), nullptr)
            << "a plain camera's name is not taken for a main camera";
        EXPECT_TRUE(log.contains("createCameraMain"));
    }
    EXPECT_EQ(manager.getMainCameras().size(), 1u);

    main->setAspectRatio(2.0f);
    manager.onWindowResize(640, 480);
    EXPECT_EQ(a->getWidth(), 640u);
    EXPECT_FLOAT_EQ(a->getAspectRatio(), 640.0f / 480.0f);
    EXPECT_EQ(main->getWidth(), 0u);
    EXPECT_FLOAT_EQ(main->getAspectRatio(), 2.0f);
}

class Shake : public ::testing::Test
{
protected:
    Shake() : camera(Camera::PM_PERSPECTIVE, false)
    {
        previous = Camera::getActiveCamera();
        Camera::setActive(&camera);
    }
    ~Shake() override { Camera::setActive(previous); }

    const CameraOffsetChannel& channel(int i) const { return camera.getOffsetChannel(i); }
    void frame(float dt)
    {
        camera.update();
        camera.ProcessMainCameraShake(dt);
        camera.processRotationShake(dt);
    }

    Camera* previous;
    CameraMain camera;
};

TEST_F(Shake, GuardsAndAxisCodes)
{
    camera.setShakeEnabled(false);
    camera.addCameraShake(0, 1, 0.5f, 1, 1);
    EXPECT_EQ(camera.getState(), CameraMain::CS_IDLE);
    camera.setShakeEnabled(true);
    camera.setState(CameraMain::CS_ANIMATION);
    camera.addCameraShake(0, 1, 0.5f, 1, 1);
    EXPECT_EQ(camera.getState(), CameraMain::CS_ANIMATION);
    camera.setState(CameraMain::CS_IDLE);

    // Axis code 7 shakes along -x.
    camera.addCameraShake(0, 1, 0.33f, 1, 7);
    EXPECT_EQ(camera.getState(), CameraMain::CS_SHAKING);
    frame(0.033f);
    EXPECT_LT(channel(0).accumulatedPosition.x, 0);
    EXPECT_EQ(channel(0).accumulatedPosition.y, 0);
}

TEST_F(Shake, NonPositiveOrNonFinitePeriodsAreRefused)
{
    ScopedLogRecorder log;
    for (float period : {0.0f, -1.0f, NAN, INFINITY}) {
        camera.addCameraShake(0, 1, period, 1, 1);
        EXPECT_EQ(camera.getState(), CameraMain::CS_IDLE) << period;
    }
    camera.addCameraShakeExtend(NAN, Vector3(1, 1, 1), 0.5f, 1);
    camera.addCameraShakeExtend(0, Vector3(INFINITY, 0, 0), 0.5f, 1);
    EXPECT_EQ(camera.getState(), CameraMain::CS_IDLE);
    camera.addCameraRotationShake(Vector3(10, 0, 0), 0.0f, 2, 1);
    for (int i = 0; i < 5; ++i)
        frame(0.033f);
    EXPECT_TRUE(log.contains("refused"));
    const Matrix4& view = camera.getViewMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(view.m[i / 4][i % 4]));
}

TEST_F(Shake, DelayHoldsTheShakeAndEachCycleReturnsToRest)
{
    camera.addCameraShake(0.5f, 2, 0.33f, 2, 4);
    for (int i = 0; i < 15; ++i) // 0.495 s
        frame(0.033f);
    EXPECT_EQ(channel(0).accumulatedPosition, Vector3::ZERO) << "nothing moves during the delay";
    float largest = 0;
    int frames = 0, restsBetweenCycles = 0;
    while (camera.getState() == CameraMain::CS_SHAKING && frames < 200) {
        frame(0.033f);
        ++frames;
        const float away = channel(0).accumulatedPosition.length();
        largest = std::max(largest, away);
        restsBetweenCycles += largest > 0 && away < 1e-4f;
    }
    EXPECT_GT(largest, 0.0f);
    EXPECT_LT(frames, 200) << "the cycles end";
    EXPECT_GE(restsBetweenCycles, 2) << "back at rest after each cycle";
    EXPECT_EQ(channel(0).accumulatedPosition, Vector3::ZERO);
}

TEST_F(Shake, RotationSwingsOutAndBackThenClears)
{
    camera.addCameraRotationShake(Vector3(36, 0, 0), 0.1f, 2, 1.0f);
    float most = 0, least = 0;
    for (int i = 0; i < 12; ++i) {
        camera.processRotationShake(0.04f);
        most = std::max(most, channel(2).accumulatedRotation.x);
        least = std::min(least, channel(2).accumulatedRotation.x - most);
    }
    EXPECT_GT(most, 0.0f);
    EXPECT_LT(least, 0.0f) << "the second swing turns back";
    EXPECT_EQ(channel(2).accumulatedRotation, Vector3::ZERO) << "cleared after the last swing";
    EXPECT_FALSE(channel(2).rotationPending);
}

TEST_F(Shake, LockedCameraIgnoresMotionButNotLookAt)
{
    camera.setPosition(Vector3(0, 0, 0));
    camera.setState(CameraMain::CS_ANIMATION_LOCKED);
    camera.setPosition(Vector3(5, 5, 5));
    camera.move(Vector3(1, 0, 0));
    camera.yaw(1.0f);
    EXPECT_EQ(camera.getPosition(), Vector3::ZERO);
    camera.lookAtByChannel(Vector3(0, 0, -10));
    EXPECT_EQ(camera.getDirection(), Vector3(0, 0, -1));
}

} // namespace
} // namespace ZELK
