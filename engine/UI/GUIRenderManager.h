#pragma once

// Everything the engine GUI draws in a frame, turned into as few draws as possible: windows queue
// textured quads, caller-built triangles and custom render tasks in painter's order; Render groups
// consecutive compatible draws (same material, textures, kind and clip rectangle) into one batch,
// draws each batch with one call through the renderer, scissored to its clip rectangle, and
// empties the queue.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Math/Color.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"
#include "UI/GUITypes.h"
#include "Util/Singleton.h"

namespace ZELK {

class GPUBuffer;
class Material;
class RenderInput;
class Texture;

#pragma pack(push, 1)
// One GUI vertex: position in GUI pixels, packed colour (red in the lowest byte), texture
// coordinates and a second packed colour.
struct GUIVertexDeclaration
{
    float x, y, z;
    uint32_t colour;
    float u, v;
    uint32_t brightness;
};
#pragma pack(pop)
static_assert(sizeof(GUIVertexDeclaration) == 28, "the GUI vertex is 28 bytes");

enum GUIMaterialType : int32_t
{
    GMT_CullNone = 0,
    GMT_CullBack = 1,
    GMT_Font = 2,
    GMT_Mask = 3,
    GMT_MaskCullNone = 4,
    GMT_MaskCullNoneLineSample = 5,
    GMT_CullBackLineSample = 6,
    GMT_CullNoneLineSample = 7,
    GMT_Stacking = 8,
    GMT_Fade = 9,
    GMT_Lightness = 10,
    GMT_BlackMask = 11,
    GMT_CullNoneGray = 10000,
    GMT_CullBackGray = 10001,
    GMT_MaskGray = 10003,
    GMT_MaskCullNoneGray = 10004,
    GMT_CullBackGraySample = 10005,
    GMT_CullNoneGraySample = 10006,
};

class GUIRenderManager : public Singleton<GUIRenderManager>
{
public:
    static constexpr uint32_t kMaxBatchVertices = 24000;
    static constexpr uint32_t kMaxIndices = 36000;
    using Task = std::function<void()>;

    // Materials and GPU buffers are made only when a renderer runs; without one the manager
    // still queues and batches (Render then draws nothing).
    GUIRenderManager(int32_t width, int32_t height);
    ~GUIRenderManager() override;

    void SetScreenSize(int32_t width, int32_t height);
    Vector2 GetScreenSize() const { return Vector2(float(screenWidth_), float(screenHeight_)); }
    const float* GetViewProjection() const { return wvp_; }

    Material* GetMaterial(int32_t code) const;
    void SetClipRect(const GUIRect& r)
    {
        clipRect_ = r;
        clipEnabled_ = true;
    }
    void ClearClipRect() { clipEnabled_ = false; }
    bool IsClipEnabled() const { return clipEnabled_; }
    const GUIRect& GetClipRect() const { return clipRect_; }
    void setClipCustomRenderTaskByWindowSize(bool on) { clipTasksByWindow_ = on; }

    // Corners in the order left-top, right-bottom, left-bottom, right-top; colours left-top,
    // right-top, left-bottom, right-bottom. Nothing is queued without a material or when the
    // quad lies wholly outside the clip rectangle.
    void AddQuad(const Vector3 corners[4], const GUIRect& uv, const Color colours[4],
                 const Color brightness[4], Texture* texture, Texture* maskTexture, Material* material);
    // Three vertices per triangle; the caller's vector is left empty.
    void AddTriangles(const Vector3 corners[4], std::vector<GUIVertexDeclaration>& vertices, Texture* texture,
                      Texture* maskTexture, Material* material);
    void AddCustomRenderTask(const GUIRect& rect, Task task);

    // Batches and draws the queue, then empties it.
    void Render();

    static uint32_t PackColour(const Color& c);

    // A 1 x 1 white texture for plain fills (null without a renderer).
    Texture* whiteTexture() const { return white_; }

    // What the last Render did.
    struct Stats
    {
        uint32_t queued = 0;
        uint32_t batches = 0;
        uint32_t drawCalls = 0;
        uint32_t scissoredBatches = 0;
    };
    const Stats& lastStats() const { return stats_; }

    struct BatchInfo
    {
        bool task = false;
        bool triangles = false;
        Material* material = nullptr;
        Texture* texture = nullptr;
        Texture* maskTexture = nullptr;
        GUIRect clip;
        std::vector<GUIVertexDeclaration> vertices;
        std::vector<Task> tasks;
    };
    // Groups the queue into batches in draw order without drawing or emptying it (the draw uses
    // the same grouping).
    std::vector<BatchInfo> GenerateBatches() const;

private:
    struct DrawInfo
    {
        Vector3 corners[4];
        GUIRect uv;
        GUIRect clip;
        Color colours[4];
        Color brightness[4];
        Texture* texture = nullptr;
        Texture* maskTexture = nullptr;
        Material* material = nullptr;
        Task task;
        bool triangles = false;
        std::vector<GUIVertexDeclaration> vertices;
    };

    // The clip a queued draw carries: zero inside, the clip rectangle across its edge; false when
    // it lies wholly outside.
    bool clipFor(const Vector3 corners[4], GUIRect& clip) const;
    void initMaterials();
    void initRenderInput();
    void updateCameras();
    void drawBatch(const BatchInfo& batch);

    int32_t screenWidth_, screenHeight_;
    GUIRect clipRect_;
    bool clipEnabled_ = false;
    bool clipTasksByWindow_ = false;
    float wvp_[16];
    std::map<int32_t, Material*> materials_;
    std::vector<DrawInfo> frontList_;
    GPUBuffer* vertexBuffer_ = nullptr;
    GPUBuffer* indexBuffer_ = nullptr;
    RenderInput* renderInput_ = nullptr;
    Texture* white_ = nullptr;
    Stats stats_;
};

} // namespace ZELK
