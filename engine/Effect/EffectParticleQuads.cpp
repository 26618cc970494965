#include <cmath>

#include "Effect/EffectLayerParticles.h"
#include "Effect/EffectMaterial.h"
#include "Effect/EffectRenderable.h"
#include "Effect/EffectSystem.h"
#include "Effect/EffectSystemManager.h"
#include "Effect/EffectVertex.h"
#include "Log/Log.h"
#include "Math/Matrix4.h"
#include "Scene/Camera.h"
#include "Scene/SceneNode.h"

namespace ZELK {

namespace {
// Points are row vectors: p' = p x M.
Vector3 transformPoint(const Vector3& p, const Matrix4& m)
{
    return Vector3(p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
                   p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
                   p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]);
}

Quaternion turn(float degrees, const Vector3& axis)
{
    const float half = degrees * 0.01745329f * 0.5f;
    const float s = std::sin(half);
    return Quaternion(std::cos(half), s * axis.x, s * axis.y, s * axis.z);
}
} // namespace

void EffectLayerParticles::computeParticleQuad(Vector3* out, float left, float right, float bottom, float top,
                                               float width, float height, const EffectParticle& p) const
{
    const float w = mScale * width * (mNoScaleWidth ? 1.0f : p.mScale);
    const float h = mScale * height * (mNoScaleHeight ? 1.0f : p.mScale);
    const float xl = left * w, xr = right * w, yb = bottom * h, yt = top * h;
    SceneNode* node = mEffectSystem ? mEffectSystem->getParentSceneNode() : nullptr;
    const bool toWorld = mFollowParent && node;
    const Matrix4 world = toWorld ? node->getWorldMatrix() : Matrix4::IDENTITY;
    Camera* camera = mEffectSystem ? mEffectSystem->getCurrentCamera() : nullptr;

    if (!m3DBillboard || mPerpendicular) {
        Vector3 r, u;
        if (!m3DBillboard) {
            Quaternion c = mEffectSystem ? mEffectSystem->mCameraOrientation : Quaternion::IDENTITY;
            if (!mFollowParent && camera)
                c = camera->getOrientation();
            r = c * Vector3(1, 0, 0);
            u = c * Vector3(0, 1, 0);
        } else {
            Vector3 d;
            if (camera && camera->isOrthographic() && mEffectSystem)
                d = mEffectSystem->mCameraOrientation * Vector3(0, 0, -1);
            else
                d = p.mPosition - (mEffectSystem ? mEffectSystem->mCameraPosition : Vector3::ZERO);
            d.normalize();
            r = d.crossProduct(Vector3(1, 0, 0));
            r.normalize();
            u = p.mDirection;
        }
        Vector3 c[4] = {r * xl + u * yb, r * xr + u * yb, r * xl + u * yt, r * xr + u * yt};
        if (std::fabs(p.mSelfRotation) > 1.0f) {
            Vector3 n = (c[3] - c[0]).crossProduct(c[2] - c[1]);
            n.normalize();
            const Quaternion q = turn(p.mSelfRotation, n);
            for (Vector3& v : c)
                v = q * v;
        }
        for (int i = 0; i < 4; ++i)
            out[i] = toWorld ? transformPoint(p.mPosition + c[i], world) : p.mPosition + c[i];
        return;
    }
    const Vector3 local[4] = {m3DTrans ? Vector3(xl, 0, yb) : Vector3(xl, yb, 0),
                              m3DTrans ? Vector3(xr, 0, yb) : Vector3(xr, yb, 0),
                              m3DTrans ? Vector3(xl, 0, yt) : Vector3(xl, yt, 0),
                              m3DTrans ? Vector3(xr, 0, yt) : Vector3(xr, yt, 0)};
    const Quaternion r =
        std::fabs(p.mSelfRotation) > 1.0f ? turn(p.mSelfRotation, p.mDirection) : Quaternion::IDENTITY;
    Matrix4 m;
    m.fromQuaternion(r * p.mOrientation);
    m[3][0] = p.mPosition.x;
    m[3][1] = p.mPosition.y;
    m[3][2] = p.mPosition.z;
    if (toWorld)
        m = m * world;
    for (int i = 0; i < 4; ++i)
        out[i] = transformPoint(local[i], m);
}

template <typename Index>
uint32_t EffectLayerParticles::fillQuads(EffectVertexFmt* vertices, uint32_t vertexCapacity, Index* indices,
                                         uint32_t indexCapacity, uint32_t firstVertex) const
{
    const uint64_t n = mActiveParticles.size();
    if (n * 4 > vertexCapacity || n * 6 > indexCapacity) {
        ZELK_LOG_ERROR("EffectLayerParticles: Failed to getLockPtr");
        return 0;
    }
    float uv[4] = {0, 1, 0, 1}; // left, right, top, bottom
    bool swap = false;
    if (mMaterial) {
        for (int i = 0; i < 4; ++i)
            uv[i] = mMaterial->mCurrentUV[i];
        swap = mMaterial->mSwapUV;
    }
    const float L = uv[EffectMaterial::UV_LEFT], R = uv[EffectMaterial::UV_RIGHT];
    const float T = uv[EffectMaterial::UV_TOP], B = uv[EffectMaterial::UV_BOTTOM];
    uint32_t drawn = 0;
    Vector3 corners[4];
    for (const EffectParticle* p : mActiveParticles) {
        if (p->mDrawDelay >= 1)
            continue;
        computeParticleQuad(corners, -mCenterWidth, 1 - mCenterWidth, -mCenterHeight, 1 - mCenterHeight,
                            mParticleWidth, mParticleHeight, *p);
        const uint32_t colour = packEffectColor(p->mColor);
        const float s0 = L + (R - L) * p->mUVRect[0], t0 = T + (B - T) * p->mUVRect[1];
        const float s1 = L + (R - L) * p->mUVRect[2], t1 = T + (B - T) * p->mUVRect[3];
        const float texture[2][4][2] = {{{s0, t1}, {s1, t1}, {s0, t0}, {s1, t0}},
                                        {{s1, t1}, {s1, t0}, {s0, t1}, {s0, t0}}};
        EffectVertexFmt* v = vertices + 4 * drawn;
        for (int i = 0; i < 4; ++i)
            v[i] = {corners[i].x, corners[i].y,        corners[i].z,
                    colour,       texture[swap][i][0], texture[swap][i][1]};
        const Index b = Index(firstVertex + 4 * drawn);
        Index* q = indices + 6 * drawn;
        q[0] = b;
        q[1] = Index(b + 2);
        q[2] = Index(b + 1);
        q[3] = Index(b + 1);
        q[4] = Index(b + 2);
        q[5] = Index(b + 3);
        ++drawn;
    }
    return drawn;
}

template uint32_t EffectLayerParticles::fillQuads(EffectVertexFmt*, uint32_t, uint16_t*, uint32_t,
                                                  uint32_t) const;
template uint32_t EffectLayerParticles::fillQuads(EffectVertexFmt*, uint32_t, uint32_t*, uint32_t,
                                                  uint32_t) const;

bool EffectLayerParticles::fillRenderable(EffectRenderable& renderable) const
{
    const uint32_t n = uint32_t(mActiveParticles.size());
    uint32_t base = 0;
    EffectVertexFmt* vertices = nullptr;
    uint16_t* indices = nullptr;
    if (!renderable.getLockPtr(4 * n, 6 * n, base, vertices, indices)) {
        ZELK_LOG_ERROR("EffectLayerParticles: Failed to getLockPtr");
        return false;
    }
    const uint32_t drawn = fillQuads(vertices, 4 * n, indices, 6 * n, base);
    renderable.releaseLock(4 * (n - drawn), 6 * (n - drawn));
    return true;
}

void EffectLayerParticles::_updateRenderQueue()
{
    EffectSystemManager* manager = EffectSystemManager::Instance();
    const uint32_t n = uint32_t(mActiveParticles.size());
    if (!mVisible || !mMaterial || !manager || n == 0)
        return;
    EffectRenderable* r = manager->getRenderable(mMaterial->mTexture, uint32_t(mRenderGroup),
                                                 mMaterial->mAlphaMode, mMaterial, 4 * n, 6 * n, false);
    if (!r)
        return;
    r->mAttachFlag = mEffectSystem && mEffectSystem->mAttachFlag;
    r->setColorFactor(mMaterial->mColorFactor);
    r->setTintColor(mMaterial->mTintColor);
    fillRenderable(*r);
}

} // namespace ZELK
