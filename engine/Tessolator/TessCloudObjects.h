#pragma once

#include <cstdint>
#include <vector>

#include "Tessolator/TessObject.h"

namespace ZELK {

// The glow around the sun at dawn and dusk: a triangle fan of coloured vertices, rebuilt every frame.
class TessObject_Glow : public TessObject
{
public:
    static constexpr uint32_t kMaxVertices = 512;

    TessObject_Glow(const std::string& name, TessManager* manager);
    // The glow is made of single vertices, not quads.
    void setQuadPositions(const Vector3&, const Vector3&, const Vector3&, const Vector3&) override {}
    void endPolygon() override;
    void initMaterial() override;
    void setupVertexStride() override { vertexStride = 16; }
    // One vertex (position and RGBA8 colour); vertices past the array's room are dropped.
    void addVertex(float x, float y, float z, uint32_t colour);
    uint32_t getVertexCount() const { return vertexCount; }

private:
    uint32_t vertexCount = 0;
};

// Block clouds: coloured quads in subsets of the manager's quad-buffer size, whose GPU buffers are
// kept across rebuilds and updated in place.
class TessObject_Cloud : public TessObject
{
public:
    static constexpr uint32_t kSubsetQuads = 2048;
    static constexpr uint32_t kMaxQuads = 65536;

    struct SubsetModel
    {
        GPUBuffer* vertexBuffer = nullptr;
        std::vector<float> data;
        uint32_t quadCount = 0;
    };

    TessObject_Cloud(const std::string& name, TessManager* manager);
    ~TessObject_Cloud() override;
    void render() override;
    // Keeps the subsets and their buffers; only their quad counts start again.
    void beginPolygon() override;
    void setQuadPositions(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                          const Vector3& p3) override;
    void setQuadColors(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3) override;
    void endPolygon() override;
    void initMaterial() override;
    void setupVertexStride() override { vertexStride = 16; }
    const std::vector<SubsetModel>& getSubsets() const { return subsets; }

private:
    std::vector<SubsetModel> subsets;
};

// One layer of ray-marched clouds: a box drawn twice, first into the volumetric cloud target by the
// cloud material, then blended over the scene from that target.
class TessObject_VolumetricCloud : public TessObject
{
public:
    TessObject_VolumetricCloud(const std::string& name, TessManager* manager);
    ~TessObject_VolumetricCloud() override;
    void render() override;
    void renderPrepass() override;
    void setQuadPositions(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                          const Vector3& p3) override;
    // Keeps the CPU copy, so that a height change only rewrites the top corners.
    void endPolygon() override;
    void initMaterial() override;
    void setupVertexStride() override { vertexStride = 12; }

    void setNoiseTexture(const std::string& textureName);
    // Points the cloud material's "matWorld" at the node's world matrix (identity for null).
    void setCloudNode(SceneNode* node);
    void setCloudHeight(float minimum, float maximum);
    // Builds the layer's box from 0 to height, or moves the top of the built one.
    void setLayerHeight(float height, bool rebuild);
    Material* getCloudMaterial() const { return cloudMaterial; }
    Texture* getNoiseTexture() const { return noiseTexture; }

    float screenSize[2] = {0, 0};
    bool inside = false;
    float cloudHeightMin = 200.0f;
    float cloudHeightMax = 250.0f;
    float currTime = 0.0f;
    float density = 1.0f;
    float layerHeight = -1.0f;
    float colorMin[3] = {0.8f, 0.8f, 0.8f};
    float colorMax[3] = {1.0f, 1.0f, 1.0f};

private:
    ShaderProgram* cloudProgram = nullptr;
    Material* cloudMaterial = nullptr;
    RenderInput* cloudRenderInput = nullptr;
    Texture* noiseTexture = nullptr;
};

// The walls of the shrinking safe zone: one textured quad per edge of the current zone, scrolling.
class TessObject_PoisonCircle : public TessObject_Sun
{
public:
    TessObject_PoisonCircle(const std::string& name, TessManager* manager);
    // Shrinks the zone towards the target at shrinkSpeed units a second from the first active call.
    void update(float seconds, uint64_t nowMilliseconds);
    // Rebuilds the four walls around the current zone.
    void rebuild(float seconds);

    float bottom = 16.0f;
    float top = 128.0f;
    float uvScale = 4.0f;
    float shrinkSpeed = 0.0f;
    bool active = false;
    uint64_t startTime = 0;
    float scrollTime = 0.0f;
    float uSpeed = 0.0f;
    float vSpeed = 0.0f;
    // x, z of the four corners of the zone now.
    float corners[4][2] = {};
    // Minimum x, minimum z, maximum x, maximum z.
    float targetZone[4] = {};
    float startZone[4] = {};

private:
    bool started = false;
};

} // namespace ZELK
