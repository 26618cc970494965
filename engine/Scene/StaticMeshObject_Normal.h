#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Resource/ZelkThread.h"
#include "Scene/GameObject.h"

namespace ZELK {

class Mesh;
class ModelEntity;
class StaticMeshObject_Normal;
class Texture;

// Reads a static mesh object's files on the stream thread and builds its entities on the main
// thread; a failed answer is tried again on a later frame.
class StaticMeshPrepareEvent : public ThreadEvent
{
public:
    explicit StaticMeshPrepareEvent(StaticMeshObject_Normal* object) : mObject(object) {}

    bool IsAutoDestroy() override { return true; }
    void OnAutoDestroy() override;
    int32_t GetLevel() override { return 0; }
    bool IsRequeueToBack() override { return true; }
    bool ProcessEvent() override;
    bool RespondEvent() override;
    bool IsRetryOnProcessFail() override { return true; }

    // The object lets go: the event does nothing more with it.
    void detach() { mObject = nullptr; }

private:
    StaticMeshObject_Normal* mObject;
};

// A mesh of the scene's "mesh" folder placed in the scene (kind 32): the full mesh, an optional
// "_low" mesh for far levels, both drawn through model entities into "Scene_Static" (or
// "SkinnedMeshSpecial" when half transparent).
class StaticMeshObject_Normal : public GameObject
{
public:
    using Color = std::array<float, 4>;
    static constexpr int32_t kKind = 32;

    explicit StaticMeshObject_Normal(Scene* scene);
    ~StaticMeshObject_Normal() override;

    // "sm_uvscale" (two floats, the texture scroll speed; entities do not scroll yet) and
    // "sm_visible" after the common keys.
    bool setProperty(const String& key, const String& value) override;
    // The mesh is looked up under the scene's "mesh" folder.
    void setResource(const String& name) override;
    void prepare() override;
    void prepareImmediately() override;
    bool prepareResources() override;
    bool _prepare_obj() override;
    void unprepare() override;
    bool render() override;
    void updateWorldBounds() override;
    int32_t getTriangleCount() const override;

    void setUVSpeed(float u, float v);
    bool isUVSpeedSet() const { return uvSpeedSet; }
    bool hasLowEntity() const { return lowEntity != nullptr; }
    ModelEntity* selectEntity(bool lowDetail);
    bool isLowEntitySelected() const { return currentEntity && currentEntity == lowEntity; }

    // Finds the main and "_low" meshes without loading them.
    void createResources();
    // 0 (near) to 4 (beyond the view distance), from the camera's distance to the world box.
    int32_t computeRenderLevel() const;
    // Forgets a pending preparation: the stream thread drops it.
    void cancelPrepareEvent();

    ModelEntity* currentEntity = nullptr;
    ModelEntity* mainEntity = nullptr;
    ModelEntity* secondEntity = nullptr;
    ModelEntity* lowEntity = nullptr;
    Mesh* lowMesh = nullptr;
    std::array<float, 2> uvSpeed{0, 0};
    std::vector<Box> subMeshBoxes;
    std::vector<Box> lowSubMeshBoxes;
    Matrix4 inverseWorldMatrix;
    bool visible = true;
    bool uvSpeedSet = false;
    bool castShadow = true;
    Color colour{1, 1, 1, 1};
    float boundingRadius = 0.0f;
    Vector3 boundingCentre;
    StaticMeshPrepareEvent* prepareEvent = nullptr;
    bool lowMeshExists = false;
    bool lowFilesChecked = false;

private:
    Mesh* mainMesh() const { return static_cast<Mesh*>(resource); }
    String meshFolder() const;
    ModelEntity* buildEntity(Mesh* mesh, bool lowDetail);
    void destroyEntities();
    void releaseMeshes();
};

} // namespace ZELK
