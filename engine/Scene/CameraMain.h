#pragma once

#include <deque>

#include "Scene/Camera.h"

namespace ZELK {

// The game's main camera: a camera with a positional shake played in fixed 33 ms steps and undone
// step by step (offset channel 1), a damped rotational shake (channel 3), and a state that lets a
// camera animation take the camera over (channel 2).
class CameraMain : public Camera
{
public:
    enum State : int32_t
    {
        CS_IDLE = 0,
        CS_SHAKING = 1,
        CS_ANIMATION = 2,
        CS_ANIMATION_LOCKED = 3
    };

    CameraMain(uint8_t projectionMode, bool fixedYawAxis) : Camera(projectionMode, fixedYawAxis) {}

    // While the camera is locked by an animation, motion does nothing. setPosition re-arms every
    // channel with its accumulated offset, so shakes stay on top of the pose the game sets.
    void setPosition(const Vector3& v) override;
    void setTarget(const Vector3& p) override;
    void setDirection(const Vector3& v) override;
    void setUp(const Vector3& v) override;
    void yaw(float angle) override;
    void pitch(float angle) override;
    void roll(float angle) override;
    void rotate(const Vector3& axis, float angle) override;
    void move(const Vector3& d) override;

    // Accepted only while shakes are enabled and the camera is idle. A period that is not positive
    // and finite, or a non-finite delay or amplitude, is refused with a log line.
    void addCameraShakeExtend(float delay, const Vector3& amplitude, float period, int32_t repeatCount);
    // Axis code 1 x, 2 y, 3 z, 4 all three; anything else shakes along -x.
    void addCameraShake(float delay, float size, float period, int32_t repeatCount, int16_t axis);
    // Angles in degrees about the direction, up and right; replaces a running rotational shake.
    // Non-finite values and a period that is not positive are refused with a log line.
    void addCameraRotationShake(const Vector3& angles, float period, int32_t count, float damping);
    void StopCameraShake();
    void ProcessMainCameraShake(float dt);
    void processRotationShake(float dt);

    // Channel writers for the camera animation player (kind 0 is the camera itself).
    void setPositionByChannel(const Vector3& v, int32_t kind);
    void setDirectionByChannel(const Vector3& v, int32_t kind);
    void lookAtByChannel(const Vector3& p);
    void resetChannel(int32_t kind);

    void setShakeEnabled(bool on) { mShakeEnabled = on; }
    bool isShakeEnabled() const { return mShakeEnabled; }
    void setState(int32_t state) { mState = state; }
    int32_t getState() const { return mState; }

private:
    bool locked() const { return mState == CS_ANIMATION_LOCKED; }
    Vector3 caculateOffset(float dt) const;
    // One 33 ms step of the positional shake, adding its offset to the sum of the call.
    void shakeStep(Vector3& sum);

    bool mShakeEnabled = true;
    int32_t mState = CS_IDLE;
    int32_t mPushCount = 0;
    int32_t mPullCount = 0;
    float mStepAccumulator = 0.0f;
    int32_t mRepeatCount = 0;
    float mDelay = 0.0f;
    float mPhase = 0.0f;
    float mPeriod = -1.0f;
    Vector3 mAmplitude;
    std::deque<Vector3> mHistory;
    float mRotationPeriod = 0.0f;
    int32_t mRotationCount = 0;
    float mRotationElapsed = 0.0f;
    Vector3 mRotationAmplitude;
    float mRotationDamping = 1.0f;
    // The dt of the current ProcessMainCameraShake call, for the offset curve.
    float mStepDt = 0.0f;
};

} // namespace ZELK
