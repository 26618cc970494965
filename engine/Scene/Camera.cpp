#include "Scene/Camera.h"

#include <cmath>

#include "Debug/SwitchableProfiler.h"
#include "Render/Renderer.h"
#include "Scene/SceneManager.h"
#include "Scene/SceneNode.h"

namespace ZELK {

void CameraOffsetChannel::addPosition(const Vector3& v)
{
    if (v == Vector3::ZERO)
        return;
    pendingPosition = v;
    accumulatedPosition += v;
    positionPending = true;
}

void CameraOffsetChannel::addRotation(const Vector3& v)
{
    if (v == Vector3::ZERO)
        return;
    pendingRotation = v;
    accumulatedRotation += v;
    rotationPending = true;
}

namespace {

Camera* sActive = nullptr;
Matrix4 sActiveViewProjection;
float sActivePosition[3] = {0, 0, 0};

// The camera that is active while no other is: made at first use, never destroyed.
Camera* defaultCamera()
{
    static Camera* camera = new Camera(Camera::PM_PERSPECTIVE, true);
    return camera;
}

Vector3 normalised(Vector3 v)
{
    v.normalize();
    return v;
}

// Rotations transform the vectors as points with the homogeneous divide.
Vector3 transformPoint(const Matrix4& m, const Vector3& v)
{
    const float x = v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + m[3][0];
    const float y = v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + m[3][1];
    const float z = v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + m[3][2];
    const float w = v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + m[3][3];
    return Vector3(x, y, z) / w;
}

Quaternion quaternionFromAxes(const Vector3& x, const Vector3& y, const Vector3& z)
{
    // Rows of the rotation matrix in the row-vector convention.
    const float m[3][3] = {{x.x, x.y, x.z}, {y.x, y.y, y.z}, {z.x, z.y, z.z}};
    const float trace = m[0][0] + m[1][1] + m[2][2];
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = Quaternion(0.25f * s, (m[1][2] - m[2][1]) / s, (m[2][0] - m[0][2]) / s, (m[0][1] - m[1][0]) / s);
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f;
        q = Quaternion((m[1][2] - m[2][1]) / s, 0.25f * s, (m[1][0] + m[0][1]) / s, (m[2][0] + m[0][2]) / s);
    } else if (m[1][1] > m[2][2]) {
        const float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f;
        q = Quaternion((m[2][0] - m[0][2]) / s, (m[1][0] + m[0][1]) / s, 0.25f * s, (m[2][1] + m[1][2]) / s);
    } else {
        const float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f;
        q = Quaternion((m[0][1] - m[1][0]) / s, (m[2][0] + m[0][2]) / s, (m[2][1] + m[1][2]) / s, 0.25f * s);
    }
    return q;
}

Plane framePlane(const Vector3& normal, float d)
{
    const float len = normal.length();
    // Stored as normal . p - d, so that the inside is where the distance is not negative.
    return Plane(normal / len, -d / len);
}

} // namespace

Camera::Camera(uint8_t projectionMode, bool fixedYawAxis)
    : mFixedYawAxis(fixedYawAxis), mProjectionMode(projectionMode), mDirection(normalised({150, -150, 150}))
{
    if (Renderer* renderer = Renderer::getSingletonPtr()) {
        mWidth = renderer->getWidth();
        mHeight = renderer->getHeight();
    }
    mAspect = mWidth && mHeight ? float(mWidth) / float(mHeight) : 1.0f;
}

Camera::~Camera()
{
    if (sActive == this)
        setActive(this == defaultCamera() ? nullptr : defaultCamera());
}

void Camera::setPosition(const Vector3& v)
{
    mPreviousPosition = mPosition;
    mPosition = v;
    mViewDirty = true;
}

void Camera::setTarget(const Vector3& p)
{
    if (mTargetLocked)
        return;
    mDirection = normalised(p - mPosition);
    mViewDirty = true;
}

void Camera::setDirection(const Vector3& v)
{
    mDirection = v;
    mViewDirty = true;
}

void Camera::setUp(const Vector3& v)
{
    mUp = v;
    mViewDirty = true;
}

void Camera::rotateAxes(const Vector3& axis, float angle)
{
    Matrix4 r;
    r.fromAxisAngle(axis, angle);
    mDirection = transformPoint(r, mDirection);
    mUp = transformPoint(r, mUp);
    mViewDirty = true;
}

void Camera::yaw(float angle)
{
    ZELK_PROFILE_SCOPE("ZELK::Camera::yaw");
    rotateAxes(mYawAxis, angle);
}

void Camera::pitch(float angle)
{
    ZELK_PROFILE_SCOPE("ZELK::Camera::pitch");
    Vector3 axis = mRight;
    if (mViewDirty) {
        Vector3 dir, up;
        calNewDirRightUp(dir, axis, up);
    }
    rotateAxes(axis, angle);
}

void Camera::roll(float angle)
{
    ZELK_PROFILE_SCOPE("ZELK::Camera::roll");
    rotateAxes(mDirection, angle);
}

void Camera::rotate(const Vector3& axis, float angle)
{
    ZELK_PROFILE_SCOPE("ZELK::Camera::rotate");
    rotateAxes(axis, angle);
}

void Camera::move(const Vector3& d)
{
    mPosition += d;
    mViewDirty = true;
}

namespace {

template <typename T> bool storeTolerant(T& field, T value, bool& dirty)
{
    if (nearlyEqual(field, value))
        return false;
    field = value;
    dirty = true;
    return true;
}

template <typename T> void storeExact(T& field, T value, bool& dirty)
{
    if (field == value)
        return;
    field = value;
    dirty = true;
}

} // namespace

void Camera::setFov(float v)
{
    storeTolerant(mFov, v, mProjectionDirty);
}

void Camera::setFov2(float v)
{
    storeTolerant(mFov2, v, mProjectionDirty);
}

void Camera::setNearClip(float v)
{
    storeTolerant(mNearClip, v, mProjectionDirty);
}

void Camera::setFarClip(float v)
{
    storeTolerant(mFarClip, v, mProjectionDirty);
}

void Camera::setOrthographicSize(float v)
{
    storeTolerant(mOrthographicSize, v, mProjectionDirty);
}

void Camera::setWidth(uint32_t v)
{
    storeExact(mWidth, v, mProjectionDirty);
}

void Camera::setHeight(uint32_t v)
{
    storeExact(mHeight, v, mProjectionDirty);
}

void Camera::setProjectionMode(uint8_t mode)
{
    storeExact(mProjectionMode, mode, mProjectionDirty);
}

void Camera::setAspectRatio(float aspect)
{
    if (nearlyEqual(mAspect, aspect))
        return;
    mAspect = aspect;
    mFollowWindowSize = false;
}

void Camera::calNewDirRightUp(Vector3& dir, Vector3& right, Vector3& up) const
{
    ZELK_PROFILE_SCOPE("ZELK::Camera::calNewDirRightUp");
    Vector3 reference = mFixedYawAxis ? mYawAxis : mUp;
    reference.normalize();
    dir = mDirection;
    dir.normalize();
    right = dir.crossProduct(reference);
    right.normalize();
    up = (-dir).crossProduct(right);
}

void Camera::updateOffsets()
{
    ZELK_PROFILE_SCOPE("ZELK::Camera::updateOriOffset");
    for (CameraOffsetChannel& channel : mOffsetChannels) {
        if (!channel.rotationPending)
            continue;
        const Vector3 r = channel.pendingRotation;
        rotateAxes(mDirection, r.x);
        rotateAxes(mUp, r.y);
        rotateAxes(mRight, r.z);
        channel.pendingRotation = Vector3::ZERO;
        channel.rotationPending = false;
    }
}

void Camera::update()
{
    ZELK_PROFILE_SCOPE("ZELK::Camera::update");
    Vector3 dir, right, up;
    calNewDirRightUp(dir, right, up);
    mRight = right;
    if (!mFixedYawAxis)
        mUp = up;
    const bool changed = mViewDirty || mProjectionDirty;
    if (mViewDirty) {
        updateOffsets();
        calNewDirRightUp(dir, right, up);
        mRight = right;
        const Vector3 z = -dir;
        for (CameraOffsetChannel& channel : mOffsetChannels) {
            if (!channel.positionPending)
                continue;
            const Vector3& p = channel.pendingPosition;
            mPosition += mDirection * p.x + mUp * p.y + mRight * p.z;
            channel.pendingPosition = Vector3::ZERO;
            channel.positionPending = false;
        }
        const Vector3 r = mMirrored ? -right : right;
        mViewMatrix = Matrix4(r.x, up.x, z.x, 0, r.y, up.y, z.y, 0, r.z, up.z, z.z, 0, //
                              -mPosition.dot(r), -mPosition.dot(up), -mPosition.dot(z), 1);
        mOrientation = quaternionFromAxes(right, up, z);
    }
    if (mProjectionDirty)
        buildProjection();
    if (!changed)
        return;
    mViewDirty = mProjectionDirty = false;
    mViewProjectionMatrix = mViewMatrix * mProjectionMatrix;
    buildFrustum(dir);
    if (Camera* active = getActiveCamera()) {
        sActiveViewProjection = active->mViewProjectionMatrix;
        const float p[3] = {active->mPosition.x, active->mPosition.y, active->mPosition.z};
        for (int i = 0; i < 3; ++i)
            sActivePosition[i] = SceneManager::liveValues().viewPosition[i] = p[i];
    }
}

namespace {

Matrix4 perspective(float fov, float aspect, float n, float f)
{
    const float t = std::tan(fov / 2.0f);
    Matrix4 p(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    p[0][0] = 1.0f / (t * aspect);
    p[1][1] = 1.0f / t;
    p[2][2] = f / (n - f);
    p[2][3] = -1.0f;
    p[3][2] = n * f / (n - f);
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer)
        return p;
    Matrix4 converted;
    renderer->convertPerspectiveProjection(&converted.m[0][0], &p.m[0][0]);
    return converted;
}

} // namespace

void Camera::buildProjection()
{
    if (mFollowWindowSize)
        mAspect = mWidth && mHeight ? float(mWidth) / float(mHeight) : 1.0f;
    if (mProjectionMode == PM_ORTHOGRAPHIC) {
        const float h = mOrthographicSize != 0.0f ? 2.0f * mOrthographicSize : float(mHeight);
        Matrix4 o(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        o[0][0] = 2.0f / (h * mAspect);
        o[1][1] = 2.0f / h;
        o[2][2] = 1.0f / (mNearClip - mFarClip);
        o[3][2] = mNearClip / (mNearClip - mFarClip);
        o[3][3] = 1.0f;
        mProjectionMatrix = o;
        if (Renderer* renderer = Renderer::getSingletonPtr())
            renderer->convertOrthoProjection(&mProjectionMatrix.m[0][0], &o.m[0][0], mNearClip, mFarClip);
        mProjectionMatrix2 = mProjectionMatrix;
        return;
    }
    mProjectionMatrix = perspective(mFov, mAspect, mNearClip, mFarClip);
    mProjectionMatrix2 = perspective(mFov2, mAspect, mNearClip, mFarClip);
}

void Camera::buildFrustum(const Vector3& dir)
{
    float nh, nw, fh, fw;
    if (mProjectionMode == PM_ORTHOGRAPHIC) {
        nh = fh = mOrthographicSize != 0.0f ? mOrthographicSize : float(mHeight) * 0.5f;
        nw = fw = nh * mAspect;
    } else {
        const float t = std::tan(mFov / 2.0f);
        nh = mNearClip * t;
        nw = mAspect * nh;
        fh = mFarClip * t;
        fw = mAspect * fh;
    }
    const Vector3& R = mRight;
    const Vector3& U = mUp;
    auto corners = [&](Vector3* out, const Vector3& c, float w, float h) {
        out[0] = c - R * w + U * h;
        out[1] = c + R * w - U * h;
        out[2] = c - R * w - U * h;
        out[3] = c + R * w + U * h;
    };
    corners(mFrustumCorners, mPosition + dir * mNearClip, nw, nh);
    corners(mFrustumCorners + 4, mPosition + dir * mFarClip, fw, fh);

    const Matrix4& m = mViewProjectionMatrix;
    auto column = [&m](int c) { return Vector3(m[0][c], m[1][c], m[2][c]); };
    const Vector3 c0 = column(0), c1 = column(1), c2 = column(2), c3 = column(3);
    mFrustumPlanes[0] = framePlane(c2 + c3, -(m[3][2] + m[3][3]));
    mFrustumPlanes[1] = framePlane(c3 - c2, m[3][2] - m[3][3]);
    mFrustumPlanes[2] = framePlane(c0 + c3, -(m[3][0] + m[3][3]));
    mFrustumPlanes[3] = framePlane(c3 - c0, m[3][0] - m[3][3]);
    mFrustumPlanes[4] = framePlane(c3 - c1, m[3][1] - m[3][3]);
    mFrustumPlanes[5] = framePlane(c1 + c3, -(m[3][1] + m[3][3]));
}

void Camera::setActive(Camera* camera)
{
    if (camera == sActive)
        return;
    sActive = camera;
    if (camera) {
        camera->mViewDirty = true; // so that update publishes the new camera's values
        camera->update();
    }
}

Camera* Camera::getActiveCamera()
{
    return sActive ? sActive : (sActive = defaultCamera());
}

const Matrix4& Camera::getActiveViewProjection()
{
    return sActiveViewProjection;
}

const float* Camera::getActivePosition()
{
    return sActivePosition;
}

void Camera::getCameraRay(Ray& ray, const float screenPoint[2], const Viewport* viewport) const
{
    ZELK_PROFILE_SCOPE("ZELK::Camera::getCameraRay");
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer)
        return;
    // The renderer's unprojection takes screen depth 0..1 to its own clip depth range.
    const float nearPoint[3] = {screenPoint[0], screenPoint[1], 0.0f};
    const float farPoint[3] = {screenPoint[0], screenPoint[1], 1.0f};
    float a[3], b[3];
    renderer->unproject(a, nearPoint, &mViewProjectionMatrix.m[0][0], viewport);
    renderer->unproject(b, farPoint, &mViewProjectionMatrix.m[0][0], viewport);
    ray.origin = Vector3(a[0], a[1], a[2]);
    ray.direction = normalised(Vector3(b[0], b[1], b[2]) - ray.origin);
}

void Camera::clearObjectLists()
{
    for (const auto& list : mObjectLists)
        list->objects.clear();
}

void Camera::addToObjectList(void* object, const std::string& listName)
{
    for (const auto& list : mObjectLists) {
        if (list->name == listName) {
            list->objects.push_back(object);
            return;
        }
    }
}

} // namespace ZELK
