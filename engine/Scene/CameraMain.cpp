#include "Scene/CameraMain.h"

#include <algorithm>
#include <cmath>

#include "Debug/SwitchableProfiler.h"
#include "Log/Log.h"

namespace ZELK {

namespace {

constexpr float kStep = 0.033f;
constexpr int kMaxExtraSteps = 30;

bool finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void CameraMain::setPosition(const Vector3& v)
{
    if (locked())
        return;
    Camera::setPosition(v);
    for (CameraOffsetChannel& channel : mOffsetChannels) {
        if (channel.accumulatedPosition != Vector3::ZERO) {
            channel.pendingPosition = channel.accumulatedPosition;
            channel.positionPending = true;
        }
        if (channel.accumulatedRotation != Vector3::ZERO) {
            channel.pendingRotation = channel.accumulatedRotation;
            channel.rotationPending = true;
        }
    }
}

void CameraMain::setTarget(const Vector3& p)
{
    if (!locked())
        Camera::setTarget(p);
}

void CameraMain::setDirection(const Vector3& v)
{
    if (!locked())
        Camera::setDirection(v);
}

void CameraMain::setUp(const Vector3& v)
{
    if (!locked())
        Camera::setUp(v);
}

void CameraMain::yaw(float angle)
{
    if (!locked())
        Camera::yaw(angle);
}

void CameraMain::pitch(float angle)
{
    if (!locked())
        Camera::pitch(angle);
}

void CameraMain::roll(float angle)
{
    if (!locked())
        Camera::roll(angle);
}

void CameraMain::rotate(const Vector3& axis, float angle)
{
    ZELK_PROFILE_SCOPE("ZELK::CameraMain::rotate");
    if (!locked())
        Camera::rotate(axis, angle);
}

void CameraMain::move(const Vector3& d)
{
    if (!locked())
        Camera::move(d);
}

void CameraMain::addCameraShakeExtend(float delay, const Vector3& amplitude, float period,
                                      int32_t repeatCount)
{
    ZELK_PROFILE_SCOPE("ZELK::CameraMain::AddCameraShake");
    if (!mShakeEnabled || mState != CS_IDLE)
        return;
    // A zero or negative period would divide by zero or never end a cycle: NaN would reach the
    // view matrix.
    if (!(period > 0.0f) || !std::isfinite(period) || !std::isfinite(delay) || !finite(amplitude)) {
        ZELK_LOG_WARNING("camera shake refused: delay %g, period %g, amplitude (%g, %g, %g)", delay, period,
                         amplitude.x, amplitude.y, amplitude.z);
        return;
    }
    const float fov = getActiveCamera()->getFov();
    const Vector3 scaled = amplitude * (0.1f / fov) / period;
    if (!finite(scaled)) {
        ZELK_LOG_WARNING("camera shake refused: the active camera's field of view is %g", fov);
        return;
    }
    mAmplitude = scaled;
    mState = CS_SHAKING;
    mDelay = delay;
    mPeriod = mPhase = period;
    mRepeatCount = repeatCount;
}

void CameraMain::addCameraShake(float delay, float size, float period, int32_t repeatCount, int16_t axis)
{
    Vector3 amplitude(-size, 0, 0);
    switch (axis) {
    case 1:
        amplitude = Vector3(size, 0, 0);
        break;
    case 2:
        amplitude = Vector3(0, size, 0);
        break;
    case 3:
        amplitude = Vector3(0, 0, size);
        break;
    case 4:
        amplitude = Vector3(size, size, size);
        break;
    default:
        break;
    }
    addCameraShakeExtend(delay, amplitude, period, repeatCount);
}

void CameraMain::addCameraRotationShake(const Vector3& angles, float period, int32_t count, float damping)
{
    if (!(period > 0.0f) || !std::isfinite(period) || !finite(angles) || !std::isfinite(damping)) {
        ZELK_LOG_WARNING("camera rotation shake refused: period %g, damping %g", period, damping);
        return;
    }
    mRotationCount = count;
    mRotationElapsed = 0.0f;
    mRotationAmplitude = angles * 0.0027777778f;
    mRotationDamping = damping;
    mRotationPeriod = period;
}

void CameraMain::StopCameraShake()
{
    ZELK_PROFILE_SCOPE("ZELK::CameraMain::StopCameraShake");
    mState = CS_IDLE;
    mPushCount = mPullCount = 0;
    mStepAccumulator = 0.0f;
    mPeriod = -1.0f;
    mHistory.clear();
    mOffsetChannels[0].reset();
}

Vector3 CameraMain::caculateOffset(float dt) const
{
    ZELK_PROFILE_SCOPE("ZELK::CameraMain::caculateOffset");
    if (mAmplitude.x >= 0.0f) {
        const float angle = dt * 1000.0f;
        return Vector3(std::cos(angle) * mAmplitude.x * 0.4f, std::sin(angle) * mAmplitude.y * 0.4f,
                       std::cos(angle) * mAmplitude.z * 0.4f);
    }
    if (mPhase > 0.6f * mPeriod)
        return mAmplitude * -0.3f;
    if (mPhase > 0.4f * mPeriod)
        return mAmplitude * -0.4f;
    return Vector3::ZERO;
}

void CameraMain::shakeStep(Vector3& sum)
{
    auto popLast = [this] {
        const Vector3 last = mHistory.back();
        mHistory.pop_back();
        return last;
    };
    if (mPhase < 0.0f && mPushCount == 0 && mPullCount == 0) {
        mPhase = mPeriod;
        if (--mRepeatCount <= 0)
            StopCameraShake();
    } else if (mPhase > 0.6f * mPeriod) {
        sum -= caculateOffset(mStepDt);
        mHistory.push_back(-sum);
        ++mPushCount;
    } else if (mPhase > 0.4f * mPeriod) {
        sum += caculateOffset(mStepDt);
        mHistory.push_back(sum);
        ++mPullCount;
    } else if (mPullCount > 0 && !mHistory.empty()) {
        sum -= popLast();
        --mPullCount;
    } else if (mPushCount > 1 && mHistory.size() >= 2) {
        sum += popLast();
        sum += popLast();
        mPushCount -= 2;
        if (mPushCount == 0)
            mPhase = 0.0f;
    } else if (mPushCount == 1 && !mHistory.empty()) {
        sum += popLast();
        mPushCount = 0;
        mPhase = 0.0f;
    }
    mPhase -= kStep;
}

void CameraMain::ProcessMainCameraShake(float dt)
{
    ZELK_PROFILE_SCOPE("ZELK::CameraMain::ProcessMainCameraShake");
    if (mPeriod < 0.0f)
        return;
    mDelay -= dt;
    if (mDelay > 0.0f)
        return;
    mStepAccumulator += dt;
    if (mStepAccumulator < kStep)
        return;
    int steps = 0;
    do {
        mStepAccumulator -= kStep;
        ++steps;
    } while (steps <= kMaxExtraSteps && mStepAccumulator >= kStep);
    mStepDt = dt;
    Vector3 sum;
    for (int i = 0; i < steps; ++i)
        shakeStep(sum);
    mOffsetChannels[0].addPosition(sum);
    mViewDirty = true;
}

void CameraMain::processRotationShake(float dt)
{
    CameraOffsetChannel& channel = mOffsetChannels[2];
    if (mRotationCount < 0) {
        channel.reset();
        mRotationCount = 0;
        return;
    }
    if (mRotationCount == 0)
        return;
    if (mRotationElapsed >= mRotationPeriod) {
        mRotationElapsed = 0.0f;
        const float d = -mRotationDamping;
        mRotationAmplitude *= d;
        mRotationDamping = d;
        if (--mRotationCount <= 0)
            mRotationCount = -1;
    }
    const float step = std::min(mRotationPeriod, dt);
    mRotationElapsed += step;
    const float f = mRotationElapsed >= mRotationPeriod
                        ? (mRotationElapsed - mRotationPeriod) / mRotationPeriod
                        : step / mRotationPeriod;
    channel.addRotation(mRotationAmplitude * f);
    mViewDirty = true;
}

void CameraMain::setPositionByChannel(const Vector3& v, int32_t kind)
{
    if (kind == 0)
        mPosition = v;
    else if (kind >= 1 && kind <= kOffsetChannels)
        mOffsetChannels[kind - 1].addPosition(v);
    mViewDirty = true;
}

void CameraMain::setDirectionByChannel(const Vector3& v, int32_t kind)
{
    if (kind >= 0 && kind <= 2)
        mDirection = v;
    else if (kind == 3)
        mOffsetChannels[2].addRotation(v);
    mViewDirty = true;
}

void CameraMain::lookAtByChannel(const Vector3& p)
{
    Vector3 d = p - mPosition;
    d.normalize();
    mDirection = d;
    mViewDirty = true;
}

void CameraMain::resetChannel(int32_t kind)
{
    if (kind >= 1 && kind <= kOffsetChannels)
        mOffsetChannels[kind - 1].reset();
}

} // namespace ZELK
