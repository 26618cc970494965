#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "Math/Vector3.h"
#include "Memory/AllocPolicy.h"
#include "Memory/MemoryAllocatorConfig.h"
#include "Scene/PvsTable.h"

namespace ZELK {

class GameObject;
class Texture;

// A loaded scene: the objects of its scene file (D + N + ".scene") with the companion tables and
// PVS file, and, every frame, the visible objects updating and filling the render queues, nearest
// first, within the "Static_Scene" budget.
class Scene : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    // Object types never loaded from a file.
    static constexpr uint32_t kSkippedTypes = 0x1000CD0;

    Scene(const String& directory, const String& name, float heightOffset);
    virtual ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Makes the object for a type code of the scene file; null for unknown codes. The loader keeps
    // the objects it can place.
    virtual GameObject* createGameObject(uint32_t type);

    // Reads the scene file and its companions. A missing or malformed file, a missing attribute or
    // child and an object with an invalid position are logged and skipped; what fits is loaded.
    void loadSceneFromXml();
    // The scene's light probe "LightProbe_" + N + ".dds", or the default sky box without one, becomes
    // the scene manager's environment map.
    void loadSceneEnvMap();
    Texture* getEnvMap() const { return mEnvMap; }
    void loadOccludersTab();
    void loadSkipOccludeeTab();
    bool loadPVS();

    // Prepares the next frame's collection.
    void beginRender();
    // Collects the prepared objects the main camera sees and the PVS does not hide, nearest first,
    // and lets each update and queue its renderables.
    void updateRenderQueue(int32_t mode, int32_t flags);
    bool isOccludedByPVS(const GameObject* object) const;
    // 0 (within a quarter of the view distance v) to 4 (at or beyond it), from the active camera's
    // distance to the centre less size; v 0 or not a number uses the scene's distance level range.
    int32_t getDistanceLevel(const Vector3& centre, float size, float v) const;
    const String& getSceneDirectory() const { return mSceneDirectory; }

    GameObject* getGameObject(const String& name) const;
    const std::vector<GameObject*>& getGameObjects() const { return mGameObjects; }
    // Deletes every object.
    void DestroyScene();

    float getHeightOffset() const { return mHeightOffset; }
    uint16_t getBlockCount() const { return mBlockCount; }
    float getBlockSize() const { return mBlockSize; }
    uint32_t getNextObjectNumber() const { return mNextObjectNumber; }
    const Vector3& getDefaultCameraPosition() const { return mDefaultCameraPosition; }
    const Vector3& getDefaultCameraDirection() const { return mDefaultCameraDirection; }
    float getCameraNear() const { return mCameraNear; }
    float getCameraFar() const { return mCameraFar; }
    float getCameraFov() const { return mCameraFov; }
    const std::set<String>& getOccluderNames() const { return mOccluderNames; }
    const std::set<String>& getSkipOccludeeNames() const { return mSkipOccludeeNames; }
    const PvsTable& getPvsTable() const { return mPvs; }
    bool isPvsLoaded() const { return mPvsLoaded; }
    void setPvsEnabled(bool on) { mPvsEnabled = on; }
    const std::set<int32_t>& getPvsVisibleIds() const { return mPvsVisibleIds; }

    // The frame time objects receive in their update.
    void setFrameTime(int32_t ms) { mFrameTimeMs = ms; }
    // Primitives queued by the last update.
    int32_t getQueuedTriangles() const { return mQueuedTriangles; }
    void setRenderBudget(int32_t triangles) { mBudget = triangles; }

private:
    void readSettings(const rapidxml::xml_node<>* first);
    void readObjects(const rapidxml::xml_node<>* objectRoot);
    void readCameraBlock(const rapidxml::xml_node<>* cameraRoot);
    void loadNameTable(const String& file, std::set<String>& names, const char* missingMessage);
    void releaseEnvMap();

    // Texture usage of the light probe: a static texture sampled by the lit materials.
    static constexpr uint32_t kEnvMapUsage = 36;

    std::vector<GameObject*> mGameObjects;
    Texture* mEnvMap = nullptr; // one use held
    std::unordered_map<std::string, GameObject*> mObjectsByName;
    float mBlockSize = 128.0f;
    uint16_t mBlockCount = 0;
    uint32_t mNextObjectNumber = 1;
    String mSceneDirectory;
    String mSceneName;
    Vector3 mDefaultCameraPosition{50, 50, 136.6f};
    Vector3 mDefaultCameraDirection;
    float mCameraNear = 0.1f;
    float mCameraFar = 100.0f;
    float mCameraFov = 0.7853982f;
    float mHeightOffset;
    bool mPvsEnabled = true;
    bool mPvsLoaded = false;
    PvsTable mPvs;
    std::set<int32_t> mPvsVisibleIds;
    std::set<String> mOccluderNames;
    std::set<String> mSkipOccludeeNames;
    int32_t mFrameTimeMs = 0;
    int32_t mQueuedTriangles = 0;
    int32_t mBudget = 1000000;

public:
    // The view distance of objects that have none.
    float distanceLevelRange = 128.0f;
};

} // namespace ZELK
