#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Math/Box.h"
#include "Math/Matrix4.h"
#include "Math/Vector3.h"
#include "Memory/AllocPolicy.h"
#include "Render/RenderQueue.h"
#include "Util/Singleton.h"

namespace ZELK {

class GPUBuffer;
class Material;
class QueryObjectManager;
class RenderInput;
class SceneNode;
class ShaderProgram;

// Immediate helper geometry drawn over the scene (grids, wire spheres, boxes, region outlines):
// lines, line loops or triangles with per-vertex colours, placed by a scene node and drawn with
// the object's own material. Vertices are a position and a colour packed r, g, b, a.
class QueryObject : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    // Where the object is drawn: after the opaque scene, in the "HelperForEditor" queue, after effect
    // distortion.
    enum RenderMask : uint32_t
    {
        RM_BEFORE_TRANSLUCENT = 1,
        RM_HELPER_QUEUE = 2,
        RM_AFTER_DISTORTION = 4
    };
    enum PrimitiveKind : int32_t
    {
        PK_LINE_LIST = 1,
        PK_LINE_LOOP = 2,
        PK_TRIANGLE_LIST = 3
    };
    static constexpr uint32_t kGrowth = 100;

    QueryObject(const std::string& name, QueryObjectManager* manager);
    virtual ~QueryObject();
    QueryObject(const QueryObject&) = delete;
    QueryObject& operator=(const QueryObject&) = delete;

    void init(int32_t primitiveKind, float lineWidth);
    void destroyGeometry();
    void addPosition(const Vector3& p) { addPosition(p.x, p.y, p.z); }
    void addPosition(float x, float y, float z);
    void addColour(float r, float g, float b, float a);
    void addPackedColour(uint32_t value);
    void addIndex(uint16_t i);
    void addQuad(uint16_t a, uint16_t b, uint16_t c, uint16_t d);
    void recalculateBounds();
    void createSphere(float radius, uint32_t segments, uint32_t rings, uint32_t packedColour);
    void createGPUBuffers();

    void setSceneNode(SceneNode* node);
    void setViewProjection(const Matrix4* matrix);
    void setTransparent(bool on);
    void setDepthTest(bool on);
    void setDepthWrite(bool on);
    void setCullMode(uint32_t mode);
    virtual void setRenderMask(uint32_t mask) { mRenderMask = mask; }
    void setEnabled(bool on) { mEnabled = on; }
    // Draws this object alone when it passes the manager's tests for the mask.
    void render(uint32_t mask);

    const std::string& getName() const { return mName; }
    uint32_t getRenderMask() const { return mRenderMask; }
    uint32_t getVertexCount() const { return mVertexCount; }
    uint32_t getVertexCapacity() const { return mVertexCapacity; }
    uint32_t getIndexCount() const { return mIndexCount; }
    const uint8_t* getVertices() const { return mVertices.data(); }
    const uint16_t* getIndices() const { return mIndices.data(); }
    const Box& getBounds() const { return mBounds; }
    Material* getMaterial() const { return mMaterial; }
    RenderInput* getRenderInput() const { return mRenderInput.get(); }

private:
    friend class QueryObjectManager;
    bool isDrawn(uint32_t mask) const;
    void draw();
    void applyBlend();
    void applyDepth();
    void applyRasterizer();
    void merge(float x, float y, float z);

    bool mTransparent = false;
    bool mDepthTest = false;
    bool mDepthWrite = false;
    bool mInitialised = false;
    bool mIndexed = false;
    bool mEnabled = true;
    uint16_t mVertexStride = 0;
    uint32_t mIndexCount = 0;
    uint32_t mVertexCount = 0;
    uint32_t mVertexCapacity = 0;
    uint32_t mIndexCapacity = 0;
    int32_t mPrimitiveKind = PK_LINE_LIST;
    uint32_t mRenderMask = RM_HELPER_QUEUE | RM_AFTER_DISTORTION;
    QueryObjectManager* mManager;
    SceneNode* mSceneNode = nullptr;
    Material* mMaterial = nullptr; // one counted reference
    std::unique_ptr<RenderInput> mRenderInput;
    std::unique_ptr<GPUBuffer> mVertexBuffer, mIndexBuffer;
    std::vector<uint8_t> mVertices;
    std::vector<uint16_t> mIndices;
    // Bytes written after the last position: a colour follows each position.
    size_t mVertexCursor = 0;
    Box mBounds;
    uint32_t mCullMode = 0;
    float mLineWidth = 1.0f;
    Matrix4 mWorldMatrix = Matrix4::IDENTITY;
    std::string mName;
};

// Keeps the query objects by name and draws them at the three points of the frame their masks
// select; objects draw in name order.
class QueryObjectManager : public Singleton<QueryObjectManager>
{
public:
    QueryObjectManager();
    ~QueryObjectManager() override;

    // Draws the objects of the "HelperForEditor" queue (masks with bit 2 or 4).
    class QueryManualRender : public RenderQueueManualRenderer
    {
    public:
        explicit QueryManualRender(QueryObjectManager* manager) : mManager(manager) {}
        void renderManual() override;

    private:
        QueryObjectManager* mManager;
    };

    static QueryObjectManager* instance() { return Instance(); }

    // Hooks into the "HelperForEditor" queue when there is one and fetches the helper program.
    void setup();
    // A name already taken is given to the new object; the earlier one stays alive (its holder may
    // still use it) until the manager goes.
    QueryObject* createQueryObject(const std::string& name);
    void destroyQueryObject(QueryObject* object);
    void render(uint32_t mask);
    void setEnabled(bool on) { mEnabled = on; }
    ShaderProgram* getProgram() const { return mProgram; }
    QueryObject* find(const std::string& name) const;

private:
    std::map<std::string, QueryObject*> mObjects;
    std::vector<QueryObject*> mReplaced;
    ShaderProgram* mProgram = nullptr;
    bool mEnabled = true;
    QueryManualRender mManualRender{this};
    RenderQueue* mHookedQueue = nullptr;
};

} // namespace ZELK
