#include "Effect/EffectLayerParticles.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "Effect/EffectKeyFrame.h"
#include "Effect/EffectStream.h"
#include "Effect/EffectSystem.h"
#include "Effect/EffectSystemManager.h"
#include "Log/Log.h"
#include "Math/SimpleSpline.h"
#include "Math/ZelkMath.h"
#include "Scene/SceneNode.h"
#include "Util/StringUtil.h"

namespace ZELK {

using namespace Property;

namespace {
// No more particle records than this per layer, whatever a file's lives and rates ask for.
constexpr int64_t kMaxPoolSize = 131072;

int32_t clampRate(int32_t rate)
{
    return rate < EffectLayerParticles::kMinEmitterRate
               ? EffectLayerParticles::kMinEmitterRate
               : (rate > EffectLayerParticles::kMaxEmitterRate ? EffectLayerParticles::kMaxEmitterRate
                                                               : rate);
}

float random(float a, float b)
{
    return Math::RangeRandom(a, b, 0);
}

Quaternion axisTurn(float degrees, const Vector3& axis)
{
    const float half = degrees * 0.0174533f * 0.5f;
    const float s = std::sin(half);
    return Quaternion(std::cos(half), s * axis.x, s * axis.y, s * axis.z);
}

Vector3 scaled(const Vector3& a, const Vector3& b)
{
    return Vector3(a.x * b.x, a.y * b.y, a.z * b.z);
}
} // namespace

EffectLayerParticles::EffectLayerParticles(uint32_t type)
    : EffectLayer(type), mControllerSet(EffectSystemManager::createParticleControllerSet())
{
    mDirection = Vector3(0, 0, 1);
    mParticleKind = true;
}

EffectLayerParticles::~EffectLayerParticles()
{
    EffectSystemManager::destroyElement(mControllerSet);
    freeParticles();
}

void EffectLayerParticles::appendPropertyTables(std::vector<const PropertyTable*>& tables) const
{
    EffectLayer::appendPropertyTables(tables);
    using L = EffectLayerParticles;
    static const PropertyTable table = {
        makeInt("layer_pt_quota", PT_INT, ZELK_FIELD(L, mQuota)),
        makeFloat("layer_pt_width", PT_FLOAT, ZELK_FIELD(L, mParticleWidth)),
        makeFloat("layer_pt_height", PT_FLOAT, ZELK_FIELD(L, mParticleHeight)),
        makeBool("layer_pt_3dbillboard", PT_BOOL, ZELK_FIELD(L, m3DBillboard)),
        makeBool("layer_pt_3dtrans", PT_BOOL, ZELK_FIELD(L, m3DTrans)),
        makeBool("layer_pt_prependicular", PT_BOOL, ZELK_FIELD(L, mPerpendicular)),
        makeBool("layer_pt_notransscale", PT_BOOL, ZELK_FIELD(L, mNoTransScale)),
        makeBool("layer_pt_noscalewidth", PT_BOOL, ZELK_FIELD(L, mNoScaleWidth)),
        makeBool("layer_pt_noscaleweight", PT_BOOL, ZELK_FIELD(L, mNoScaleHeight)),
        makeFloat("layer_pt_centerwidth", PT_FLOAT, ZELK_FIELD(L, mCenterWidth)),
        makeFloat("layer_pt_centerheight", PT_FLOAT, ZELK_FIELD(L, mCenterHeight)),
        {"layer_pt_emitterrate", PT_INT,
         [](const IElement& e) { return PropertyText::fromInt(self<L>(e).mEmitterRate); },
         [](IElement& e, const String& text) {
             self<L>(e).mEmitterRate = clampRate(StringUtil::ParseInt(text, 0));
         }},
        makeFloat("layer_pt_emitterangle", PT_FLOAT, ZELK_FIELD(L, mEmitterAngle)),
        makeFloat("layer_pt_speed", PT_FLOAT, ZELK_FIELD(L, mMinSpeed)),
        makeFloat("layer_pt_maxspeed", PT_FLOAT, ZELK_FIELD(L, mMaxSpeed)),
        makeFloat("layer_pt_addspeed", PT_FLOAT, ZELK_FIELD(L, mAccel)),
        makeInt("layer_pt_leavetime", PT_INT, ZELK_FIELD(L, mMinLife)),
        makeInt("layer_pt_maxleavetime", PT_INT, ZELK_FIELD(L, mMaxLife)),
        makeFloats("layer_pt_mincolor", PT_COLOR, 4, ZELK_FLOATS(L, mMinColor)),
        makeFloats("layer_pt_maxcolor", PT_COLOR, 4, ZELK_FLOATS(L, mMaxColor)),
        makeFloat("layer_pt_minscale", PT_FLOAT, ZELK_FIELD(L, mMinScale)),
        makeFloat("layer_pt_maxscale", PT_FLOAT, ZELK_FIELD(L, mMaxScale)),
        makeFloat("layer_pt_min2dangle", PT_FLOAT, ZELK_FIELD(L, mMin2DAngle)),
        makeFloat("layer_pt_max2dangle", PT_FLOAT, ZELK_FIELD(L, mMax2DAngle)),
        makeBool("layer_pt_fallowparent", PT_BOOL, ZELK_FIELD(L, mFollowParent)),
        makeBool("layer_pt_emitterinsurface", PT_BOOL, ZELK_FIELD(L, mEmitterInSurface)),
    };
    tables.push_back(&table);
}

void EffectLayerParticles::freeParticles()
{
    for (EffectParticle* p : mActiveParticles)
        delete p;
    for (EffectParticle* p : mFreeParticles)
        delete p;
    mActiveParticles.clear();
    mFreeParticles.clear();
}

bool EffectLayerParticles::prepare()
{
    const bool loaded = EffectLayer::prepare();
    mEmitterRate = clampRate(mEmitterRate);
    mEmitInterval = 1000 / mEmitterRate;
    int64_t count = 1 - static_cast<int64_t>(std::trunc(static_cast<float>(mMaxLife) * -0.001f *
                                                        static_cast<float>(mEmitterRate)));
    if (mQuota > 0 && count > mQuota)
        count = static_cast<int64_t>(mQuota) + 1;
    if (count < 1)
        count = 1;
    if (count > kMaxPoolSize) {
        ZELK_LOG_ERROR("Effect layer %s asks for %lld particles; keeping %lld", mName.c_str(),
                       static_cast<long long>(count), static_cast<long long>(kMaxPoolSize));
        count = kMaxPoolSize;
    }
    freeParticles();
    for (int64_t i = 0; i < count; ++i)
        mFreeParticles.push_back(new EffectParticle());
    return loaded;
}

void EffectLayerParticles::unloadResource()
{
    EffectLayer::unloadResource();
    freeParticles();
}

void EffectLayerParticles::recallParticles()
{
    mFreeParticles.splice(mFreeParticles.end(), mActiveParticles);
    mEmitAccumulator = mEmitInterval;
    mEmitRemaining = mQuota;
    mControllerSet->resetControllers();
    mEmitStopped = false;
    mEmitPending = true;
}

void EffectLayerParticles::reset()
{
    EffectLayer::reset();
    recallParticles();
}

void EffectLayerParticles::restart()
{
    EffectLayer::restart();
    recallParticles();
}

void EffectLayerParticles::parentWorld(Vector3& position, Quaternion& orientation, Vector3& scale) const
{
    const SceneNode* node = mEffectSystem ? mEffectSystem->getParentSceneNode() : nullptr;
    position = node ? node->getWorldPosition() : Vector3::ZERO;
    orientation = node ? node->getWorldOrientation() : Quaternion::IDENTITY;
    scale = node ? node->getWorldScaling() : Vector3(1, 1, 1);
}

void EffectLayerParticles::initParticle(EffectParticle* p)
{
    const Vector3 base(0, 0, 1);
    Vector3 d = base + base;
    if (mEmitterAngle != 0.0f) {
        const float a1 = random(-mEmitterAngle, mEmitterAngle);
        const float a2 = random(-mEmitterAngle, mEmitterAngle);
        d = axisTurn(a1, Vector3(1, 0, 0)) * base + axisTurn(a2, Vector3(0, 1, 0)) * base;
    }
    d.normalize();
    if (mFollowParent) {
        p->mDirection = p->mOriginalDirection = m3DTrans ? Vector3(0, 1, 0) : Vector3(0, 0, 1);
        p->mOrientation = p->mOriginalOrientation = Quaternion::IDENTITY;
        p->mMoveDirection = d;
    } else {
        Vector3 position, scale;
        Quaternion world;
        parentWorld(position, world, scale);
        p->mDirection = p->mOriginalDirection = mDirection;
        p->mOrientation = p->mOriginalOrientation = mOrientation;
        p->mMoveDirection = (world * mOrientation) * d;
    }
    p->mTime = 0;
    p->mLife = mMinLife == mMaxLife
                   ? mMinLife
                   : static_cast<int32_t>(random(static_cast<float>(mMinLife), static_cast<float>(mMaxLife)));
    p->mSpeed = mMinSpeed == mMaxSpeed ? mMinSpeed : random(mMinSpeed, mMaxSpeed);
    p->mControllersStarted = false;
    if (std::memcmp(mMinColor, mMaxColor, sizeof mMinColor) == 0) {
        std::memcpy(p->mOriginalColor, mMinColor, sizeof mMinColor);
    } else {
        for (int c = 0; c < 4; ++c)
            p->mOriginalColor[c] = random(mMinColor[c], mMaxColor[c]);
    }
    p->mOriginalScale = mMinScale == mMaxScale ? mMinScale : random(mMinScale, mMaxScale);
    p->mOriginalSelfRotation = mMin2DAngle == mMax2DAngle ? mMin2DAngle : random(mMin2DAngle, mMax2DAngle);
}

void EffectLayerParticles::place(EffectParticle* p)
{
    if (mFollowParent) {
        p->mLastPosition = p->mPosition;
        return;
    }
    Vector3 t, s;
    Quaternion q;
    parentWorld(t, q, s);
    p->mPosition = (q * mOriginalOrientation) * scaled(s, p->mPosition);
    p->mOriginalPosition = p->mPosition;
    p->mEmitOrigin = scaled(s, q * mPosition) + t;
    p->mOriginalScale = s.x * p->mOriginalScale;
    p->mScale = p->mOriginalScale;
    p->mOrientation = q * p->mOrientation;
    p->mOriginalOrientation = p->mOrientation;
    if (!mNoTransScale)
        p->mPosition *= mScale;
    p->mPosition += p->mEmitOrigin;
    p->mLastPosition = p->mPosition;
}

void EffectLayerParticles::emit(int32_t deltaMs)
{
    mEmitAccumulator += deltaMs;
    while (mEmitPending || (mEmitAccumulator > mEmitInterval && mEmitRemaining != 0)) {
        mEmitPending = false;
        mEmitAccumulator -= mEmitInterval;
        if (mEmitStopped || mFreeParticles.empty())
            break;
        EffectParticle* p = mFreeParticles.front();
        initParticle(p);
        p->mTime += mEmitAccumulator;
        // Already dead at its nominal emission moment: the record stays first in the pool.
        if (p->mTime > p->mLife)
            continue;
        mActiveParticles.splice(mActiveParticles.end(), mFreeParticles, mFreeParticles.begin());
        --mEmitRemaining;
        place(p);
    }
}

void EffectLayerParticles::applyDirectionRule(EffectParticle* p)
{
    Vector3 v = p->mPosition - p->mLastPosition;
    if (v.squaredLength() <= 1e-6f) {
        p->mDirection = p->mOriginalDirection;
    } else {
        v.normalize();
        p->mDirection = v;
    }
    p->mLastPosition = p->mPosition;
}

void EffectLayerParticles::step(EffectParticle* p, int32_t)
{
    p->restoreOriginals();
    mControllerSet->controlParticle(p, this, mEffectSystem);
    if (p->mSpeed != 0.0f) {
        const float t = static_cast<float>(p->mTime) * 0.001f;
        p->mPosition += p->mMoveDirection * ((mAccel * 0.5f * t + p->mSpeed) * t);
    }
    if (!mFollowParent) {
        Vector3 position, s;
        Quaternion q;
        parentWorld(position, q, s);
        if (mEffectSystem && mEffectSystem->mIsUIEffect) {
            // A half turn about X, as the GUI's effect views look at effects from the other side.
            const Vector3 local = p->mPosition - p->mOriginalPosition;
            p->mPosition = p->mOriginalPosition + scaled(s, Vector3(local.x, -local.y, -local.z));
        }
        if (!mNoTransScale)
            p->mPosition *= mScale;
        p->mPosition += p->mEmitOrigin;
        if (mPerpendicular)
            applyDirectionRule(p);
    } else {
        if (mPerpendicular)
            applyDirectionRule(p);
        p->mPosition = mOrientation * p->mPosition;
        p->mOrientation = mOrientation * p->mOrientation;
        p->mDirection =
            mPerpendicular ? mOrientation * p->mDirection : p->mOrientation * p->mOriginalDirection;
        if (!mNoTransScale)
            p->mPosition *= mScale;
        p->mPosition += mPosition;
    }
    for (int c = 0; c < 4; ++c)
        p->mColor[c] *= mColor[c];
}

int32_t EffectLayerParticles::update(int32_t deltaMs)
{
    if (EffectLayer::update(deltaMs) == 0)
        return 0;
    if (mStarted) {
        emit(deltaMs);
        for (auto it = mActiveParticles.begin(); it != mActiveParticles.end();) {
            EffectParticle* p = *it;
            --p->mDrawDelay;
            p->mTime += deltaMs;
            if (p->mTime > p->mLife) {
                auto next = std::next(it);
                mFreeParticles.splice(mFreeParticles.end(), mActiveParticles, it);
                it = next;
                continue;
            }
            step(p, deltaMs);
            ++it;
        }
    }
    return (mCurrentKeyFrame < mKeyFrames.size() || mWaitingRepeat) ? 1 : 0;
}

void EffectLayerParticles::mergeAABB(Box& box)
{
    for (const EffectParticle* p : mActiveParticles) {
        const float half = 0.5f * p->mScale * std::max(mParticleWidth, mParticleHeight);
        const Vector3 extent(half, half, half);
        const Vector3 lo = p->mPosition - extent, hi = p->mPosition + extent;
        if (box.isNull()) {
            box = Box(lo, hi);
            continue;
        }
        const Vector3& a = box.getMinimum();
        const Vector3& b = box.getMaximum();
        box = Box(Vector3(std::min(a.x, lo.x), std::min(a.y, lo.y), std::min(a.z, lo.z)),
                  Vector3(std::max(b.x, hi.x), std::max(b.y, hi.y), std::max(b.z, hi.z)));
    }
}

void EffectLayerParticles::importData(EffectReader& in, uint32_t version)
{
    EffectLayer::importData(in, version);
    mControllerSet->importData(in, version);
    mQuota = in.i32("particle quota");
    m3DBillboard = in.boolean("particle 3d billboard");
    mPerpendicular = in.boolean("particle perpendicular");
    m3DTrans = in.boolean("particle 3d trans");
    mNoTransScale = in.boolean("particle no trans scale");
    mEmitterRate = clampRate(in.i32("particle emitter rate"));
    mEmitterAngle = in.f32("particle emitter angle");
    mMinSpeed = in.f32("particle min speed");
    mMaxSpeed = in.f32("particle max speed");
    mAccel = in.f32("particle acceleration");
    mMinLife = in.i32("particle min life");
    mMaxLife = in.i32("particle max life");
    in.floats(mMinColor, 4, "particle min colour");
    in.floats(mMaxColor, 4, "particle max colour");
    mMinScale = in.f32("particle min scale");
    mMaxScale = in.f32("particle max scale");
    mMin2DAngle = in.f32("particle min 2d angle");
    mMax2DAngle = in.f32("particle max 2d angle");
    mFollowParent = in.boolean("particle follow parent");
    mEmitterInSurface = in.boolean("particle emitter in surface");
    mParticleWidth = in.f32("particle width");
    mParticleHeight = in.f32("particle height");
    mNoScaleWidth = in.boolean("particle no scale width");
    mNoScaleHeight = in.boolean("particle no scale height");
    mCenterWidth = in.f32("particle centre width");
    mCenterHeight = in.f32("particle centre height");
}

void EffectLayerParticles::exportData(EffectWriter& out, uint32_t version)
{
    EffectLayer::exportData(out, version);
    mControllerSet->exportData(out, version);
    out.i32(mQuota);
    out.boolean(m3DBillboard);
    out.boolean(mPerpendicular);
    out.boolean(m3DTrans);
    out.boolean(mNoTransScale);
    out.i32(mEmitterRate);
    out.f32(mEmitterAngle);
    out.f32(mMinSpeed);
    out.f32(mMaxSpeed);
    out.f32(mAccel);
    out.i32(mMinLife);
    out.i32(mMaxLife);
    out.floats(mMinColor, 4);
    out.floats(mMaxColor, 4);
    out.f32(mMinScale);
    out.f32(mMaxScale);
    out.f32(mMin2DAngle);
    out.f32(mMax2DAngle);
    out.boolean(mFollowParent);
    out.boolean(mEmitterInSurface);
    out.f32(mParticleWidth);
    out.f32(mParticleHeight);
    out.boolean(mNoScaleWidth);
    out.boolean(mNoScaleHeight);
    out.f32(mCenterWidth);
    out.f32(mCenterHeight);
}

void EffectLayerParticles::copyAttributesTo(EffectLayer* target) const
{
    EffectLayer::copyAttributesTo(target);
    auto* t = static_cast<EffectLayerParticles*>(target);
    EffectSystemManager::destroyElement(t->mControllerSet);
    t->mQuota = mQuota;
    t->mParticleWidth = mParticleWidth;
    t->mParticleHeight = mParticleHeight;
    t->m3DBillboard = m3DBillboard;
    t->mPerpendicular = mPerpendicular;
    t->m3DTrans = m3DTrans;
    t->mNoTransScale = mNoTransScale;
    t->mNoScaleWidth = mNoScaleWidth;
    t->mNoScaleHeight = mNoScaleHeight;
    t->mCenterWidth = mCenterWidth;
    t->mCenterHeight = mCenterHeight;
    t->mEmitterRate = mEmitterRate;
    t->mEmitterAngle = mEmitterAngle;
    t->mMinSpeed = mMinSpeed;
    t->mMaxSpeed = mMaxSpeed;
    t->mAccel = mAccel;
    t->mMinLife = mMinLife;
    t->mMaxLife = mMaxLife;
    std::memcpy(t->mMinColor, mMinColor, sizeof mMinColor);
    std::memcpy(t->mMaxColor, mMaxColor, sizeof mMaxColor);
    t->mMinScale = mMinScale;
    t->mMaxScale = mMaxScale;
    t->mMin2DAngle = mMin2DAngle;
    t->mMax2DAngle = mMax2DAngle;
    t->mFollowParent = mFollowParent;
    t->mEmitterInSurface = mEmitterInSurface;
    t->mControllerSet = EffectSystemManager::cloneParticleControllerSet(mControllerSet);
}

// ---------------------------------------------------------------------------------------------

void EffectLayerParticlesPoint::initParticle(EffectParticle* p)
{
    EffectLayerParticles::initParticle(p);
    p->mPosition = p->mOriginalPosition = Vector3::ZERO;
    if (mPerpendicular && !mFollowParent) {
        Vector3 position, scale;
        Quaternion world;
        parentWorld(position, world, scale);
        p->mDirection = p->mOriginalDirection = world * mDirection;
    }
}

EffectLayerParticlesArea::EffectLayerParticlesArea(uint32_t type, const char* areaProperty)
    : EffectLayerParticles(type), mAreaTable{makeFloats(areaProperty, PT_POINT, 3,
                                                        ZELK_FLOATS(EffectLayerParticlesArea, mArea))}
{
}

void EffectLayerParticlesArea::appendPropertyTables(std::vector<const PropertyTable*>& tables) const
{
    EffectLayerParticles::appendPropertyTables(tables);
    tables.push_back(&mAreaTable);
}

void EffectLayerParticlesArea::importData(EffectReader& in, uint32_t version)
{
    EffectLayerParticles::importData(in, version);
    mArea = in.vec3("particle area");
}

void EffectLayerParticlesArea::exportData(EffectWriter& out, uint32_t version)
{
    EffectLayerParticles::exportData(out, version);
    out.vec3(mArea);
}

void EffectLayerParticlesArea::copyAttributesTo(EffectLayer* target) const
{
    EffectLayerParticles::copyAttributesTo(target);
    if (target->mType == mType)
        static_cast<EffectLayerParticlesArea*>(target)->mArea = mArea;
}

namespace {
// Successive surface emissions of every cube layer cycle through the X, Y and Z faces.
std::atomic<int32_t> gCubeFaceCounter{0};

void setStart(EffectParticle* p, const Vector3& position)
{
    p->mPosition = p->mOriginalPosition = position;
}
} // namespace

void EffectLayerParticlesCube::initParticle(EffectParticle* p)
{
    EffectLayerParticles::initParticle(p);
    Vector3 v;
    v.x = random(-mArea.x, mArea.x);
    v.y = random(-mArea.y, mArea.y);
    v.z = random(-mArea.z, mArea.z);
    if (mEmitterInSurface) {
        const int32_t k = gCubeFaceCounter.fetch_add(1);
        float* c = k % 3 == 0 ? &v.x : (k % 3 == 1 ? &v.y : &v.z);
        const float a = k % 3 == 0 ? mArea.x : (k % 3 == 1 ? mArea.y : mArea.z);
        *c = *c > 0.0f ? a : -a;
    }
    setStart(p, v);
    if (mPerpendicular && mEmitterInSurface) {
        Vector3 n = v;
        n.normalize();
        p->mDirection = p->mOriginalDirection = n;
    }
}

void EffectLayerParticlesSphere::initParticle(EffectParticle* p)
{
    EffectLayerParticles::initParticle(p);
    const float yaw = random(0.0f, 6.2831855f);
    const float pitch = random(-1.5707964f, 1.5707964f);
    const float r = mEmitterInSurface ? 1.0f : random(0.0f, 1.0f);
    const Vector3 v(std::cos(yaw) * std::cos(pitch) * r * mArea.x, std::sin(pitch) * r * mArea.y,
                    std::sin(yaw) * std::cos(pitch) * r * mArea.z);
    setStart(p, v);
    if (mPerpendicular && mEmitterInSurface) {
        Vector3 n = v;
        n.normalize();
        p->mDirection = p->mOriginalDirection = n;
    }
}

void EffectLayerParticlesCylinder::initParticle(EffectParticle* p)
{
    EffectLayerParticles::initParticle(p);
    const float yaw = random(0.0f, 6.2831855f);
    const float y = random(-mArea.y, mArea.y);
    const float r = mEmitterInSurface ? 1.0f : random(0.0f, 1.0f);
    const Vector3 v(std::cos(yaw) * r * mArea.x, y, std::sin(yaw) * r * mArea.z);
    setStart(p, v);
    if (mPerpendicular && mEmitterInSurface) {
        Vector3 n = v;
        n.normalize();
        p->mDirection = p->mOriginalDirection = Vector3(-n.z, 0, n.x);
    }
}

void EffectLayerParticlesCurve::initParticle(EffectParticle* p)
{
    EffectLayerParticles::initParticle(p);
    const SimpleSpline* spline = mControllerSet->getSpline();
    setStart(p,
             spline && spline->getNumPoints() > 0 ? spline->interpolate(random(0.0f, 1.0f)) : Vector3::ZERO);
    if (mPerpendicular)
        p->mDirection = p->mOriginalDirection = p->mMoveDirection;
}

} // namespace ZELK
