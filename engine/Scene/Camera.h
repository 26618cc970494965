#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Math/Matrix4.h"
#include "Math/Plane.h"
#include "Math/Quaternion.h"
#include "Math/Vector3.h"
#include "Memory/AllocPolicy.h"

namespace ZELK {

class Viewport;

struct Ray
{
    Vector3 origin;
    Vector3 direction;
};

// A named list of objects that draw code fills per camera each frame.
struct CameraObjectList
{
    std::string name;
    std::vector<void*> objects;
};

// One-shot offsets on top of the camera's pose: pending parts are applied and cleared at the next
// update, accumulated parts hold the net displacement (kept by the main camera).
struct CameraOffsetChannel
{
    Vector3 pendingPosition;
    Vector3 accumulatedPosition;
    // Angles about the direction, the up axis and the right axis.
    Vector3 pendingRotation;
    Vector3 accumulatedRotation;
    bool positionPending = false;
    bool rotationPending = false;

    void reset() { *this = CameraOffsetChannel(); }
    void addPosition(const Vector3& v);
    void addRotation(const Vector3& v);
};

// A position with a direction/up pair, a perspective or orthographic projection, and the matrices,
// frustum corners and planes derived from them at update. One camera is the active one; its
// view-projection matrix and position are published for renderers.
class Camera : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    enum ProjectionMode : uint8_t
    {
        PM_PERSPECTIVE = 0,
        PM_ORTHOGRAPHIC = 1
    };
    static constexpr int kOffsetChannels = 3;

    Camera(uint8_t projectionMode, bool fixedYawAxis);
    virtual ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    virtual void setPosition(const Vector3& v);
    virtual void setTarget(const Vector3& p);
    // Stored as given, not normalised.
    virtual void setDirection(const Vector3& v);
    virtual void setUp(const Vector3& v);
    virtual void yaw(float angle);
    virtual void pitch(float angle);
    virtual void roll(float angle);
    virtual void rotate(const Vector3& axis, float angle);
    virtual void move(const Vector3& d);

    void setFov(float v);
    void setFov2(float v);
    void setNearClip(float v);
    void setFarClip(float v);
    void setOrthographicSize(float v);
    void setWidth(uint32_t v);
    void setHeight(uint32_t v);
    void setProjectionMode(uint8_t mode);
    // Stops the camera following the window; takes effect at the next projection rebuild.
    void setAspectRatio(float aspect);
    void setMirrored(bool on)
    {
        mMirrored = on;
        mViewDirty = true;
    }
    void setName(const std::string& name) { mName = name; }
    void detach() { mTargetLocked = true; }
    void attach() { mTargetLocked = false; }

    const Vector3& getPosition() const { return mPosition; }
    const Vector3& getPreviousPosition() const { return mPreviousPosition; }
    const Quaternion& getOrientation() const { return mOrientation; }
    const Vector3& getDirection() const { return mDirection; }
    const Vector3& getRight() const { return mRight; }
    const Vector3& getUp() const { return mUp; }
    float getFov() const { return mFov; }
    float getFov2() const { return mFov2; }
    float getAspectRatio() const { return mAspect; }
    uint32_t getWidth() const { return mWidth; }
    uint32_t getHeight() const { return mHeight; }
    float getNearClip() const { return mNearClip; }
    float getFarClip() const { return mFarClip; }
    bool isOrthographic() const { return mProjectionMode == PM_ORTHOGRAPHIC; }
    float getOrthographicSize() const { return mOrthographicSize; }
    bool isFollowWindowSize() const { return mFollowWindowSize; }
    bool isViewDirty() const { return mViewDirty; }
    bool isProjectionDirty() const { return mProjectionDirty; }
    const std::string& getName() const { return mName; }
    const Matrix4& getViewMatrix() const { return mViewMatrix; }
    const Matrix4& getProjectionMatrix() const { return mProjectionMatrix; }
    const Matrix4& getProjectionMatrix2() const { return mProjectionMatrix2; }
    const Matrix4& getViewProjectionMatrix() const { return mViewProjectionMatrix; }
    const Vector3* getFrustumCorners() const { return mFrustumCorners; }
    // Near, far, left, right, top, bottom; a point p is inside where getDistance(p) >= 0.
    const Plane* getFrustumPlanes() const { return mFrustumPlanes; }
    const CameraOffsetChannel& getOffsetChannel(int i) const { return mOffsetChannels[i]; }

    // Applies pending offsets and rebuilds what is dirty.
    void update();

    static void setActive(Camera* camera);
    static Camera* getActiveCamera();
    // The active camera's view-projection matrix and position, for renderers.
    static const Matrix4& getActiveViewProjection();
    static const float* getActivePosition();

    // A ray through a pixel of the viewport (the renderer's main viewport when none is given).
    void getCameraRay(Ray& ray, const float screenPoint[2], const Viewport* viewport = nullptr) const;

    void clearObjectLists();
    void addObjectList(const std::shared_ptr<CameraObjectList>& list) { mObjectLists.push_back(list); }
    void addToObjectList(void* object, const std::string& listName);
    std::vector<std::shared_ptr<CameraObjectList>> getObjectLists() const { return mObjectLists; }

protected:
    // The normalised direction, right and up of the current pose.
    void calNewDirRightUp(Vector3& dir, Vector3& right, Vector3& up) const;
    void rotateAxes(const Vector3& axis, float angle);
    void updateOffsets();
    void buildProjection();
    void buildFrustum(const Vector3& dir);

    bool mFixedYawAxis;
    bool mViewDirty = true;
    bool mProjectionDirty = true;
    bool mMirrored = false;
    uint8_t mProjectionMode;
    uint32_t mWidth = 0, mHeight = 0;
    bool mTargetLocked = false;
    float mOrthographicSize = 0.0f;
    float mFov = 0.7853982f;
    float mFov2 = 0.7853982f;
    float mAspect = 1.0f;
    bool mFollowWindowSize = true;
    float mNearClip = 0.1f;
    float mFarClip = 128.0f;
    std::string mName;
    Vector3 mPosition{-150, 150, -150};
    Vector3 mPreviousPosition;
    Vector3 mDirection;
    Vector3 mUp{0, 1, 0};
    Vector3 mRight;
    Vector3 mYawAxis{0, 1, 0};
    Quaternion mOrientation;
    Matrix4 mViewMatrix;
    Matrix4 mProjectionMatrix;
    Matrix4 mProjectionMatrix2;
    Matrix4 mViewProjectionMatrix;
    Vector3 mFrustumCorners[8];
    Plane mFrustumPlanes[6];
    CameraOffsetChannel mOffsetChannels[kOffsetChannels];
    std::vector<std::shared_ptr<CameraObjectList>> mObjectLists;
};

} // namespace ZELK
