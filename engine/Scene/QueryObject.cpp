#include "Scene/QueryObject.h"

#include <cmath>
#include <cstring>

#include "Image/PixelFormat.h"
#include "Math/Color.h"
#include "Render/GPUBuffer.h"
#include "Render/Material.h"
#include "Render/RenderInput.h"
#include "Render/Renderer.h"
#include "Render/ShaderProgram.h"
#include "Render/ShaderProgramManager.h"
#include "Scene/Camera.h"
#include "Scene/SceneManager.h"
#include "Scene/SceneNode.h"
#include "Util/Buffer.h"

namespace ZELK {

namespace {
constexpr const char* kHelperQueue = "HelperForEditor";
constexpr const char* kHelperProgram = "HelperForEditor";
constexpr uint16_t kStride = 16; // position 12 + packed colour 4
} // namespace

QueryObject::QueryObject(const std::string& name, QueryObjectManager* manager)
    : mManager(manager), mName(name)
{
    mMaterial = new Material("MaterialQueryObject");
    mMaterial->addRef();
    if (manager && manager->getProgram())
        mMaterial->setProgram(manager->getProgram());
    mMaterial->updateSortKey();
    mMaterial->beginShaderParams(2);
    mMaterial->addShaderParam("worldMat", SPT_MAT4, &mWorldMatrix, 1, 0);
    mMaterial->addShaderParam("viewProjMat", SPT_MAT4, &Camera::getActiveViewProjection(), 1, 0);
    applyRasterizer();
}

QueryObject::~QueryObject()
{
    destroyGeometry();
    mMaterial->release();
}

void QueryObject::init(int32_t primitiveKind, float lineWidth)
{
    destroyGeometry();
    mLineWidth = lineWidth;
    mVertexStride = kStride;
    mPrimitiveKind = primitiveKind;
    mVertexCapacity = kGrowth;
    mIndexCapacity = kGrowth;
    mVertices.assign(size_t(mVertexCapacity) * mVertexStride, 0);
    mIndices.assign(mIndexCapacity, 0);
    mVertexCount = mIndexCount = 0;
    mVertexCursor = 0;
    mInitialised = true;
    mBounds.reset();
}

void QueryObject::destroyGeometry()
{
    if (!mInitialised)
        return;
    mVertices.clear();
    mIndices.clear();
    mVertexCount = mIndexCount = mVertexCapacity = mIndexCapacity = 0;
    mVertexCursor = 0;
    mIndexed = false;
    mRenderInput.reset();
    mVertexBuffer.reset();
    mIndexBuffer.reset();
    mBounds.reset();
    mInitialised = false;
}

void QueryObject::merge(float x, float y, float z)
{
    const Vector3 p(x, y, z);
    if (mBounds.isNull()) {
        mBounds = Box(p, p);
        return;
    }
    const Vector3& lo = mBounds.getMinimum();
    const Vector3& hi = mBounds.getMaximum();
    mBounds = Box(Vector3(std::min(lo.x, x), std::min(lo.y, y), std::min(lo.z, z)),
                  Vector3(std::max(hi.x, x), std::max(hi.y, y), std::max(hi.z, z)));
}

void QueryObject::addPosition(float x, float y, float z)
{
    if (!mInitialised)
        init(mPrimitiveKind, mLineWidth);
    if (mVertexCount == mVertexCapacity) {
        mVertexCapacity += kGrowth;
        mVertices.resize(size_t(mVertexCapacity) * mVertexStride, 0);
    }
    const float p[3] = {x, y, z};
    mVertexCursor = size_t(mVertexCount) * mVertexStride;
    std::memcpy(&mVertices[mVertexCursor], p, sizeof p);
    mVertexCursor += sizeof p;
    merge(x, y, z);
    ++mVertexCount;
}

void QueryObject::addColour(float r, float g, float b, float a)
{
    addPackedColour(Color(r, g, b, a).getABGR());
}

void QueryObject::addPackedColour(uint32_t value)
{
    // A colour belongs to the position before it; without one there is nowhere to put it.
    if (mVertexCount == 0)
        return;
    std::memcpy(&mVertices[size_t(mVertexCount - 1) * mVertexStride + 12], &value, 4);
}

void QueryObject::addIndex(uint16_t i)
{
    if (!mInitialised)
        init(mPrimitiveKind, mLineWidth);
    if (mIndexCount == mIndexCapacity) {
        mIndexCapacity += kGrowth;
        mIndices.resize(mIndexCapacity, 0);
    }
    mIndices[mIndexCount++] = i;
    mIndexed = true;
}

void QueryObject::addQuad(uint16_t a, uint16_t b, uint16_t c, uint16_t d)
{
    for (uint16_t i : {a, b, c, c, d, a})
        addIndex(i);
}

void QueryObject::recalculateBounds()
{
    mBounds.reset();
    for (uint32_t v = 0; v < mVertexCount; ++v) {
        float p[3];
        std::memcpy(p, &mVertices[size_t(v) * mVertexStride], sizeof p);
        merge(p[0], p[1], p[2]);
    }
}

void QueryObject::createSphere(float radius, uint32_t segments, uint32_t rings, uint32_t packedColour)
{
    destroyGeometry();
    init(PK_LINE_LIST, 1.0f);
    if (segments == 0 || rings < 2)
        return;
    const float latStep = float(M_PI) / float(rings - 1);
    const float lonStep = 2.0f * float(M_PI) / float(segments);
    float lat = -1.5707964f;
    for (uint32_t j = 0; j < rings; ++j, lat += latStep) {
        float lon = 0.0f;
        for (uint32_t k = 0; k < segments; ++k, lon += lonStep) {
            addPosition(radius * std::cos(lat) * std::cos(lon), radius * std::sin(lat),
                        radius * std::cos(lat) * std::sin(lon));
            addPackedColour(packedColour);
        }
    }
    for (uint32_t j = 0; j < rings; ++j) {
        for (uint32_t k = 0; k + 1 < segments; ++k) {
            addIndex(uint16_t(j * segments + k));
            addIndex(uint16_t(j * segments + k + 1));
        }
        addIndex(uint16_t(j * segments + segments - 1));
        addIndex(uint16_t(j * segments));
    }
    for (uint32_t i = 0; i < segments; ++i)
        for (uint32_t j = 0; j + 1 < rings; ++j) {
            addIndex(uint16_t(j * segments + i));
            addIndex(uint16_t((j + 1) * segments + i));
        }
    createGPUBuffers();
}

void QueryObject::createGPUBuffers()
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer || mVertexCount == 0)
        return;
    mVertexBuffer.reset(renderer->createBuffer(
        GPUBuffer::GBT_VERTEX, 1, Buffer(uint32_t(mVertexStride) * mVertexCount, mVertices.data(), false)));
    mIndexBuffer.reset(mIndexed ? renderer->createBuffer(GPUBuffer::GBT_INDEX, 1,
                                                         Buffer(2 * mIndexCount, mIndices.data(), false))
                                : nullptr);
    mRenderInput.reset(
        renderer->createRenderInput({{VS_POSITION, PF_RGB32_FLOAT}, {VS_COLOR, PF_RGBA8_UNORM}},
                                    mManager ? mManager->getProgram() : nullptr));
    if (!mRenderInput)
        return;
    if (mPrimitiveKind == PK_LINE_LIST)
        mRenderInput->topology = PT_LINE_LIST;
    else if (mPrimitiveKind == PK_LINE_LOOP)
        mRenderInput->topology = PT_LINE_LOOP;
    mRenderInput->setVertexBuffer(mVertexBuffer.get(), mVertexStride, mIndexBuffer.get(),
                                  mIndexed ? mIndexCount : 0);
    mRenderInput->vertexCount = mVertexCount;
}

void QueryObject::setSceneNode(SceneNode* node)
{
    mSceneNode = node;
    mWorldMatrix = node ? node->getWorldMatrix() : Matrix4::IDENTITY;
}

void QueryObject::setViewProjection(const Matrix4* matrix)
{
    mMaterial->modifyShaderParam("viewProjMat", SPT_MAT4, matrix, 1, 0);
}

void QueryObject::applyBlend()
{
    if (!mTransparent || !mMaterial->getBlendState())
        return;
    BlendDesc desc = mMaterial->getBlendState()->getDesc();
    desc.blendEnable = true;
    desc.srcBlend = BlendDesc::BF_SRC_ALPHA;
    desc.dstBlend = BlendDesc::BF_INV_SRC_ALPHA;
    desc.srcAlphaBlend = BlendDesc::BF_SRC_ALPHA;
    desc.dstAlphaBlend = BlendDesc::BF_INV_SRC_ALPHA;
    mMaterial->setBlendState(desc);
}

void QueryObject::applyDepth()
{
    DepthStencilDesc desc =
        mMaterial->getDepthState() ? mMaterial->getDepthState()->getDesc() : DepthStencilDesc();
    desc.depthEnable = mDepthTest;
    desc.writeDepth = mDepthWrite;
    mMaterial->setDepthState(desc);
}

void QueryObject::applyRasterizer()
{
    applyBlend();
    applyDepth();
    RasterizerDesc desc =
        mMaterial->getRasterizerState() ? mMaterial->getRasterizerState()->getDesc() : RasterizerDesc();
    desc.cullMode = RasterizerDesc::CullMode(mCullMode);
    desc.lineWidth = mLineWidth;
    mMaterial->setRasterizerState(desc);
}

void QueryObject::setTransparent(bool on)
{
    mTransparent = on;
    applyBlend();
}

void QueryObject::setDepthTest(bool on)
{
    mDepthTest = on;
    applyDepth();
}

void QueryObject::setDepthWrite(bool on)
{
    mDepthWrite = on;
    applyDepth();
}

void QueryObject::setCullMode(uint32_t mode)
{
    mCullMode = mode;
    applyRasterizer();
}

bool QueryObject::isDrawn(uint32_t mask) const
{
    return (mRenderMask & mask) != 0 && mSceneNode && mRenderInput && mSceneNode->isVisible() && mEnabled;
}

void QueryObject::draw()
{
    Renderer* renderer = Renderer::getSingletonPtr();
    mWorldMatrix = mSceneNode->getWorldMatrix();
    if (renderer && mMaterial->active())
        renderer->render(mRenderInput.get(), true, false);
}

void QueryObject::render(uint32_t mask)
{
    if (isDrawn(mask) && (!mManager || mManager->getProgram()))
        draw();
}

// ---------------------------------------------------------------------------------------------
QueryObjectManager::QueryObjectManager() = default;

QueryObjectManager::~QueryObjectManager()
{
    if (mHookedQueue && RenderQueue::isLive(mHookedQueue) &&
        mHookedQueue->getManualRenderer() == &mManualRender)
        mHookedQueue->setManualRenderer(nullptr);
    for (auto& entry : mObjects)
        delete entry.second;
    for (QueryObject* object : mReplaced)
        delete object;
}

void QueryObjectManager::setup()
{
    if (SceneManager* scene = SceneManager::Instance())
        if (RenderQueue* queue = scene->findRenderQueueByName(kHelperQueue)) {
            queue->setManualRenderer(&mManualRender);
            mHookedQueue = queue;
        }
    if (ShaderProgramManager* programs = ShaderProgramManager::getSingletonPtr())
        mProgram = programs->getShaderProgram(kHelperProgram);
}

QueryObject* QueryObjectManager::createQueryObject(const std::string& name)
{
    QueryObject* object = new QueryObject(name, this);
    QueryObject*& slot = mObjects[name];
    if (slot)
        mReplaced.push_back(slot);
    slot = object;
    return object;
}

void QueryObjectManager::destroyQueryObject(QueryObject* object)
{
    if (!object)
        return;
    auto found = mObjects.find(object->getName());
    if (found == mObjects.end() || found->second != object)
        return;
    delete found->second;
    mObjects.erase(found);
}

QueryObject* QueryObjectManager::find(const std::string& name) const
{
    auto found = mObjects.find(name);
    return found == mObjects.end() ? nullptr : found->second;
}

void QueryObjectManager::render(uint32_t mask)
{
    if (!mEnabled || !mProgram)
        return;
    for (auto& entry : mObjects)
        if (entry.second->isDrawn(mask))
            entry.second->draw();
}

void QueryObjectManager::QueryManualRender::renderManual()
{
    mManager->render(QueryObject::RM_HELPER_QUEUE | QueryObject::RM_AFTER_DISTORTION);
}

} // namespace ZELK
