#include "Effect/EffectKeyFrame.h"

#include <cmath>
#include <cstring>

#include "Effect/EffectController.h"
#include "Effect/EffectLayer.h"
#include "Effect/EffectStream.h"
#include "Effect/EffectSystemManager.h"

namespace ZELK {

using namespace Property;

Quaternion getRotationTo(const Vector3& from, const Vector3& to, const Vector3& fallbackAxis)
{
    Vector3 a = from, b = to;
    a.normalize();
    b.normalize();
    const float d = a.dot(b);
    if (d >= 1.0f)
        return Quaternion::IDENTITY;
    if (d < -0.999999f) {
        Quaternion q;
        if (fallbackAxis != Vector3::ZERO) {
            q.fromAngleAxis(3.1415927f, fallbackAxis);
        } else {
            Vector3 axis = Vector3(1, 0, 0).crossProduct(a);
            if (axis.squaredLength() < 1e-12f)
                axis = Vector3(0, 1, 0).crossProduct(a);
            axis.normalize();
            q.fromAngleAxis(3.1415927f, axis);
        }
        return q;
    }
    const float s = std::sqrt((1.0f + d) * 2.0f);
    const Vector3 c = a.crossProduct(b) / s;
    const Quaternion q(s * 0.5f, c.x, c.y, c.z);
    const float n = std::sqrt(q.dot(q));
    return n > 0.0f ? q * (1.0f / n) : q;
}

EffectKeyFrame::~EffectKeyFrame()
{
    destroyControllers();
}

void EffectKeyFrame::appendPropertyTables(std::vector<const PropertyTable*>& tables) const
{
    static const PropertyTable table = {
        makeFloats("keyframe_position", PT_POINT, 3, ZELK_FLOATS(EffectKeyFrame, mPosition)),
        makeFloat("keyframe_yaw", PT_FLOAT, ZELK_FIELD(EffectKeyFrame, mYaw)),
        makeFloat("keyframe_pitch", PT_FLOAT, ZELK_FIELD(EffectKeyFrame, mPitch)),
        makeFloat("keyframe_roll", PT_FLOAT, ZELK_FIELD(EffectKeyFrame, mRoll)),
        makeFloat("keyframe_selfrotate", PT_FLOAT, ZELK_FIELD(EffectKeyFrame, mSelfRotation)),
        makeFloat("keyframe_scale", PT_FLOAT, ZELK_FIELD(EffectKeyFrame, mScale)),
        makeFloats("keyframe_color", PT_COLOR, 4, ZELK_FLOATS(EffectKeyFrame, mColor)),
        makeInt("keyframe_affecttime", PT_INT, ZELK_FIELD(EffectKeyFrame, mAffectTime)),
        {"keyframe_slerpmode", PT_INTERPOLATION,
         [](const IElement& e) -> String { return self<EffectKeyFrame>(e).getInterpolationName(); },
         [](IElement& e, const String& text) {
             self<EffectKeyFrame>(e).mInterpolationMode =
                 text == "Spline" ? IM_SPLINE : (text == "Slerp" ? IM_SLERP : IM_CONTROLLER);
         }},
    };
    tables.push_back(&table);
}

const char* EffectKeyFrame::getInterpolationName() const
{
    return mInterpolationMode == IM_SPLINE ? "Spline"
                                           : (mInterpolationMode == IM_SLERP ? "Slerp" : "Controller");
}

void EffectKeyFrame::destroyControllers()
{
    for (EffectController* controller : mControllers)
        EffectSystemManager::destroyElement(controller);
    mControllers.clear();
}

void EffectKeyFrame::addController(EffectController* controller)
{
    mControllers.push_back(controller);
    for (size_t i = mControllers.size() - 1;
         i > 0 && mControllers[i]->mPriority < mControllers[i - 1]->mPriority; --i)
        std::swap(mControllers[i], mControllers[i - 1]);
}

void EffectKeyFrame::importData(EffectReader& in, uint32_t version)
{
    mPosition = in.vec3("key frame position");
    mSelfRotation = in.f32("key frame self rotation");
    mScale = in.f32("key frame scale");
    mOrientation = in.quat("key frame orientation");
    in.floats(mColor, 4, "key frame colour");
    mBeginTime = in.i32("key frame begin time");
    mAffectTime = in.i32("key frame affect time");
    mInterpolationMode = in.i32("key frame interpolation");
    mAutoOrientation = in.boolean("key frame auto orientation");
    const uint32_t points = in.u32("key frame spline points");
    if (points > 0xFFFF)
        throw EffectFileError("key frame spline points", in.position());
    if (points) {
        in.require(uint64_t(points) * 12, "key frame spline points");
        mSpline = std::make_unique<SimpleSpline>();
        mSpline->setAutoCalculate(true);
        for (uint32_t i = 0; i < points; ++i)
            mSpline->addPoint(in.vec3("key frame spline point"));
    }
    const uint32_t count = in.u32("key frame controller count");
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t type = in.u32("controller type");
        EffectController* controller = EffectSystemManager::createController(type);
        addController(controller);
        controller->importData(in, version);
    }
}

void EffectKeyFrame::exportData(EffectWriter& out, uint32_t version)
{
    out.vec3(mPosition);
    out.f32(mSelfRotation);
    out.f32(mScale);
    out.quat(mOrientation);
    out.floats(mColor, 4);
    out.i32(mBeginTime);
    out.i32(mAffectTime);
    out.i32(mInterpolationMode);
    out.boolean(mAutoOrientation);
    const uint32_t points = mSpline ? mSpline->getNumPoints() : 0;
    out.u32(points);
    for (uint32_t i = 0; i < points; ++i)
        out.vec3(mSpline->getPoint(static_cast<uint16_t>(i)));
    out.u32(static_cast<uint32_t>(mControllers.size()));
    for (EffectController* controller : mControllers) {
        out.u32(static_cast<uint32_t>(controller->mType));
        controller->exportData(out, version);
    }
}

void EffectKeyFrame::activateFirst(EffectKeyFrame* next)
{
    mElapsed = 0;
    EffectParticle& r = *mLayer;
    r.mPosition = r.mOriginalPosition = mPosition;
    std::memcpy(r.mColor, mColor, sizeof mColor);
    std::memcpy(r.mOriginalColor, mColor, sizeof mColor);
    r.mScale = r.mOriginalScale = mScale;
    r.mOrientation = r.mOriginalOrientation = mOrientation;
    r.mDirection = mOrientation * r.mOriginalDirection;
    r.mSelfRotation = r.mOriginalSelfRotation = mSelfRotation;
    r.mTime = 0;
    if (mInterpolationMode == IM_SPLINE && mSpline && mSpline->getNumPoints() > 0) {
        mLastSplinePosition = mSpline->getPoint(0);
        Vector3 d = mSpline->interpolate(0.01f) - mLastSplinePosition;
        d.normalize();
        r.mDirection = r.mOriginalDirection = d;
    }
    for (EffectController* controller : mControllers)
        controller->reset(&r);
    mNextKeyFrame = next;
}

void EffectKeyFrame::activate(EffectKeyFrame* next)
{
    mElapsed = 0;
    mLayer->onKeyFrameChanged(next);
    if (mInterpolationMode == IM_CONTROLLER) {
        EffectParticle& r = *mLayer;
        r.saveOriginals();
        mOrientation = r.mOrientation;
        std::memcpy(mColor, r.mColor, sizeof mColor);
        mPosition = r.mPosition;
        mScale = r.mScale;
        mSelfRotation = r.mSelfRotation;
        for (EffectController* controller : mControllers)
            controller->reset(&r);
    }
    mNextKeyFrame = next;
}

float EffectKeyFrame::fraction() const
{
    if (mAffectTime <= 0)
        return -1.0f;
    const float t = static_cast<float>(mElapsed) / static_cast<float>(mAffectTime);
    return t < 0.0f ? 0.0f : t;
}

void EffectKeyFrame::runControllers(bool transformToo)
{
    for (EffectController* controller : mControllers)
        if (transformToo || !controller->affectsTransform())
            controller->controlLayer(mElapsed, mLayer);
}

int32_t EffectKeyFrame::update(int32_t deltaMs)
{
    mElapsed += deltaMs;
    int32_t leftover = 0;
    if (mAffectTime > 0 && mElapsed > mAffectTime) {
        leftover = mElapsed - mAffectTime;
        mElapsed = mAffectTime;
    }
    EffectParticle& r = *mLayer;
    r.restoreOriginals();
    if (mInterpolationMode == IM_CONTROLLER) {
        EffectLayer* parent = mLayer->getParentLayer();
        runControllers(parent == nullptr);
        if (parent)
            mLayer->followParentLayer();
    } else if (mInterpolationMode == IM_SPLINE) {
        runControllers(false);
        // Without a usable duration the key frame holds its start state.
        const float t = fraction();
        if (mSpline && mSpline->getNumPoints() > 0 && t >= 0.0f) {
            const Vector3 p = mSpline->interpolate(t > 1.0f ? 1.0f : t);
            r.mPosition = p;
            Vector3 v = p - mLastSplinePosition;
            v.normalize();
            r.mDirection = v;
            mLastSplinePosition = p;
            if (mAutoOrientation) {
                const Quaternion q1 = getRotationTo(Vector3(0, 0, 1), Vector3(v.x, 0, v.z));
                const Vector3 w = q1.inverse() * v;
                r.mOrientation = q1 * getRotationTo(Vector3(0, 0, 1), w);
            }
        }
    } else {
        runControllers(false);
        const float t = fraction();
        if (mNextKeyFrame && t >= 0.0f) {
            const EffectKeyFrame& n = *mNextKeyFrame;
            r.mPosition = mPosition + (n.mPosition - mPosition) * t;
            r.mSelfRotation = mSelfRotation + (n.mSelfRotation - mSelfRotation) * t;
            for (int c = 0; c < 4; ++c)
                r.mColor[c] = mColor[c] + (n.mColor[c] - mColor[c]) * t;
            r.mScale = mScale + (n.mScale - mScale) * t;
            r.mOrientation = Quaternion::slerp(mOrientation, n.mOrientation, t, false);
        }
    }
    return leftover;
}

void EffectKeyFrame::copySplineTo(EffectKeyFrame* target) const
{
    if (!mSpline)
        return;
    target->mSpline = std::make_unique<SimpleSpline>();
    target->mSpline->setAutoCalculate(true);
    for (uint32_t i = 0; i < mSpline->getNumPoints(); ++i)
        target->mSpline->addPoint(mSpline->getPoint(static_cast<uint16_t>(i)));
}

void EffectKeyFrame::copyTo(EffectKeyFrame* target) const
{
    target->destroyControllers();
    target->mPosition = mPosition;
    target->mSelfRotation = mSelfRotation;
    target->mScale = mScale;
    target->mOrientation = mOrientation;
    target->mPitch = mPitch;
    target->mYaw = mYaw;
    target->mRoll = mRoll;
    std::memcpy(target->mColor, mColor, sizeof mColor);
    target->mBeginTime = mBeginTime;
    target->mAffectTime = mAffectTime;
    target->mInterpolationMode = mInterpolationMode;
    target->mAutoOrientation = mAutoOrientation;
    for (EffectController* controller : mControllers)
        target->addController(EffectSystemManager::cloneController(controller));
    copySplineTo(target);
}

void EffectParticleControllerSet::resetControllers()
{
    for (EffectController* controller : mControllers)
        controller->reset(nullptr);
}

void EffectParticleControllerSet::controlParticle(EffectParticle* particle, EffectLayerParticles* layer,
                                                  EffectSystem* system)
{
    for (EffectController* controller : mControllers)
        controller->controlParticle(particle->mTime, particle, layer, system);
}

EffectRendererController* EffectParticleControllerSet::getRendererController() const
{
    for (EffectController* controller : mControllers)
        if (controller->getCategory() == 2)
            return dynamic_cast<EffectRendererController*>(controller);
    return nullptr;
}

void EffectParticleControllerSet::copyAttributesTo(EffectParticleControllerSet* destination) const
{
    for (EffectController* controller : mControllers)
        destination->addController(EffectSystemManager::cloneController(controller));
    copySplineTo(destination);
}

} // namespace ZELK
