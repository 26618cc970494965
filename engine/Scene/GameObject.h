#pragma once

#include <cstdint>

#include <rapidxml/rapidxml.hpp>

#include "Math/Box.h"
#include "Math/Matrix4.h"
#include "Math/Quaternion.h"
#include "Math/Vector3.h"
#include "Memory/AllocPolicy.h"
#include "Memory/MemoryAllocatorConfig.h"

namespace ZELK {

class Camera;
class Scene;
class SceneNode;

// The placement and scene-file properties of a scene object.
class GameObjectData : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    // Keys handled at this level; others return false so a kind can handle them.
    virtual bool setProperty(const String& key, const String& value);
    virtual void setPosition(const Vector3& p);
    virtual void setOrientation(const Quaternion& q) { orientation = q; }
    virtual void setScale(const Vector3& s) { scale = s; }
    virtual void setDiscardAlpha(float v) { discardAlpha = v; }
    virtual void setPvsType(int32_t v) { pvsType = v; }
    virtual void setPvsId(int32_t v) { pvsId = v; }
    virtual void setBlendAlpha(float v) { blendAlpha = v; }
    virtual void setViewDistance(float v) { viewDistance = v; }
    virtual bool isPrepared() const { return false; }
    virtual void prepare() {}
    // Every child element gives a key (its first attribute) and a value (its second); a child with
    // fewer attributes is skipped with a log line.
    virtual bool importProperties(const rapidxml::xml_node<>* element);
    virtual void setResource(const String& name) { resourceName = name; }

    String resourceName;
    Vector3 position;
    Quaternion orientation;
    Vector3 scale{1, 1, 1};
    float heightOffset = 0.0f;
    float pitch = 0.0f, yaw = 0.0f, roll = 0.0f;
    int32_t loadType = 0;
    float discardAlpha = 0.0f;
    int32_t pvsType = -1;
    int32_t pvsId = -1;
    float blendAlpha = 0.0f;
    float viewDistance = 0.0f;

protected:
    ~GameObjectData() = default;
};

// A scene object: its node, world box and preparation state (0 none, 1 requested, 2 resources
// ready, 3 prepared). Kinds load, draw and release through the virtual operations.
class GameObject : public GameObjectData
{
public:
    // Positions outside this range on any axis are refused.
    static constexpr float kPositionLimit = 10000.0f;

    explicit GameObject(Scene* scene, int32_t kind) : objectKind(kind), scene(scene) {}
    virtual ~GameObject();

    bool setProperty(const String& key, const String& value) override;
    // An invalid position (outside the limit or not a number) is logged and changes nothing.
    void setPosition(const Vector3& p) override;
    void setOrientation(const Quaternion& q) override;
    void setScale(const Vector3& s) override;
    bool isPrepared() const override { return state == 3; }
    void prepare() override;

    virtual bool prepareResources() { return false; }
    virtual bool _prepare_obj() = 0;
    virtual void unprepare() = 0;
    virtual bool isResourceReady() const { return true; }
    virtual void prepareImmediately() {}
    virtual const Box& getWorldBox() const { return worldBox; }
    virtual void update(int32_t elapsedMs) { (void)elapsedMs; }
    // Queues the object's renderables; true when it was drawn this frame.
    virtual bool render() { return false; }
    virtual void updateWorldBounds() = 0;
    virtual const Matrix4& getWorldMatrix();
    virtual int32_t getTriangleCount() const { return 0; }

    void unprepareIfPrepared();
    static bool isValidPosition(const Vector3& p);
    // From the main camera to the box centre, less half the larger horizontal extent.
    float getDistanceToCamera() const;
    // Whether the world box meets the camera's frustum (an object without bounds always does).
    bool isInFrustum(const Camera& camera) const;

    int32_t objectKind;
    String name;
    String reflectObject;
    SceneNode* parentNode = nullptr;
    SceneNode* sceneNode = nullptr;
    uint32_t priority = 1;
    bool collectedThisFrame = false;
    bool enabled = true;
    void* resource = nullptr;
    Box worldBox;
    int32_t state = 0;
    bool inStaticBatch = false;
    int32_t staticBatchIndex = 0;
    Matrix4 worldMatrixCache;
    String meshPath;
    Scene* scene;
};

} // namespace ZELK
