#include "Render/RenderQueue.h"

#include <algorithm>
#include <unordered_set>

#include "Log/Log.h"
#include "Model/PartBatchRenderer.h"
#include "Object/Root.h"
#include "Render/GPUBuffer.h"
#include "Render/Material.h"
#include "Render/RenderInput.h"
#include "Render/RenderTarget.h"
#include "Render/Renderable.h"
#include "Render/Renderer.h"
#include "Render/ShaderProgramManager.h"
#include "Render/Texture.h"
#include "Scene/SceneManager.h"
#include "UI/DebugRenderSwitch.h"

namespace ZELK {

namespace {
RenderQueue* g_currentQueue = nullptr;

// Queues live on the render thread only.
std::unordered_set<const RenderQueue*>& liveQueues()
{
    static std::unordered_set<const RenderQueue*> queues;
    return queues;
}

void markBuffers(Renderable* renderable, bool on)
{
    if (RenderInput* input = renderable->renderInput) {
        if (input->vertexBuffer)
            input->vertexBuffer->setInRenderQueue(on);
        if (input->indexBuffer)
            input->indexBuffer->setInRenderQueue(on);
    }
}

// Makes a queue current for the duration of its drawing.
class CurrentQueueScope
{
public:
    explicit CurrentQueueScope(RenderQueue* queue) : mPrevious(g_currentQueue) { g_currentQueue = queue; }
    ~CurrentQueueScope() { g_currentQueue = mPrevious; }
    CurrentQueueScope(const CurrentQueueScope&) = delete;
    CurrentQueueScope& operator=(const CurrentQueueScope&) = delete;

private:
    RenderQueue* mPrevious;
};

const char* textureName(const Material* material, uint32_t unit)
{
    const Texture* texture = material->getTexture(unit);
    return texture ? texture->getName().c_str() : "N/A";
}
} // namespace

void SceneRenderBeginListener::onRenderQueue(bool)
{
    Root* root = Root::getSingletonPtr();
    ShaderProgramManager* programs = ShaderProgramManager::getSingletonPtr();
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!root || root->render.enableRealtimeShadow <= 0.0f || !programs || !renderer)
        return;
    ShaderProgram* program = programs->findShaderProgram("StaticMeshForSubMesh");
    if (!program)
        return;
    program->bind();
    if (SceneManager* scene = SceneManager::Instance())
        renderer->setTexture(7, scene->getShadowDepthTarget());
}

RenderQueue::RenderQueue(const std::string& name)
    : mName(name), mOceanHigh(name == "Ocean_high"), mScene(name == "Scene"),
      mPartKind(PartBatchRenderer::kindOfQueue(name))
{
    mRenderables.reserve(100);
    liveQueues().insert(this);
}

RenderQueue::~RenderQueue()
{
    liveQueues().erase(this);
    if (g_currentQueue == this)
        g_currentQueue = nullptr;
}

RenderQueue* RenderQueue::getCurrent()
{
    return g_currentQueue;
}

bool RenderQueue::isLive(const RenderQueue* queue)
{
    return liveQueues().count(queue) != 0;
}

void RenderQueue::addRenderable(Renderable* renderable)
{
    markBuffers(renderable, true);
    mRenderables.push_back(renderable);
    renderable->renderQueue = this;
}

void RenderQueue::removeRenderable(Renderable* renderable)
{
    auto it = std::find(mRenderables.begin(), mRenderables.end(), renderable);
    if (it != mRenderables.end())
        mRenderables.erase(it);
}

void RenderQueue::clearRenderables()
{
    for (Renderable* renderable : mRenderables)
        markBuffers(renderable, false);
    mRenderables.clear();
}

void RenderQueue::clearRenderablesOfGroup(int32_t group)
{
    if (!mGroupFilter) {
        clearRenderables();
        return;
    }
    auto kept = std::remove_if(mRenderables.begin(), mRenderables.end(), [group](Renderable* r) {
        if (r->renderGroup != group)
            return false;
        markBuffers(r, false);
        return true;
    });
    mRenderables.erase(kept, mRenderables.end());
}

bool RenderQueue::isDrawable(const Renderable* renderable) const
{
    const Material* material = renderable->getMaterial();
    if (!material) {
        ZELK_LOG_ERROR("RenderQueue::renderQueue renderable invalid. renderQueue:%s", mName.c_str());
        return false;
    }
    const RenderInput* input = renderable->renderInput;
    if (input && !input->vertexBuffer && !input->instanceBuffer) {
        const ShaderProgram* program = material->getProgram();
        ZELK_LOG_ERROR("RenderQueue::renderQueue render input invalid\nrenderQueue:%s,shader:%s,texture0:%s,"
                       "texture1:%s",
                       mName.c_str(), program ? program->getName().c_str() : "N/A", textureName(material, 0),
                       textureName(material, 1));
        return false;
    }
    return true;
}

void RenderQueue::refreshSceneColourCopy(Renderable* renderable) const
{
    RenderTargetManager* targets = RenderTargetManager::Instance();
    if (!targets)
        return;
    targets->endRenderTarget(RTI_LDRSceneColorMap);
    targets->updateRenderTarget(RTI_LDRSceneColorMap, RTI_SceneColorMap, false, false, false);
    targets->beginRenderTarget(RTI_LDRSceneColorMap, false, ColourValue(), false, 1.0f, false, 0);
    RenderTarget* copy = targets->getRenderTargetByID(RTI_SceneColorMap);
    Material* material = renderable->getMaterial();
    if (copy && material) {
        material->setTexture(3, copy->getColourTexture(0));
        material->setTexture(4, copy->getColourTexture(0));
    }
}

void RenderQueue::draw(Renderable* renderable) const
{
    if (mOceanHigh)
        refreshSceneColourCopy(renderable);
    renderable->render(Renderer::getSingletonPtr());
}

void RenderQueue::renderQueue(bool flag)
{
    if (!mEnabled || !DebugRenderSwitch::instance().isQueueDrawn(mName))
        return;
    CurrentQueueScope current(this);
    if (mBeginListener)
        mBeginListener->onRenderQueue(flag);
    // Collect first: drawing may run code that queues or unlinks renderables.
    mDrawList.clear();
    for (Renderable* renderable : mRenderables)
        if (isDrawable(renderable))
            mDrawList.push_back(renderable);
    batchParts();
    for (Renderable* renderable : mDrawList)
        draw(renderable);
    mDrawList.clear();
    if (mManualRenderer)
        mManualRenderer->renderManual();
    if (mEndListener)
        mEndListener->onRenderQueue(flag);
}

void RenderQueue::renderQueueSorted(int32_t group, bool flag)
{
    if (!mEnabled)
        return;
    CurrentQueueScope current(this);
    if (mBeginListener)
        mBeginListener->onRenderQueue(flag);
    if (!mRenderables.empty() && mSort) {
        std::stable_sort(mRenderables.begin(), mRenderables.end(), compare);
        if (mScene)
            std::stable_sort(mRenderables.begin(), mRenderables.end(), compareByDepth);
    }
    mDrawList.assign(mRenderables.begin(), mRenderables.end());
    batchParts();
    for (Renderable* renderable : mDrawList)
        if (!mGroupFilter || renderable->renderGroup == group)
            draw(renderable);
    mDrawList.clear();
    if (mEndListener)
        mEndListener->onRenderQueue(flag);
}

void RenderQueue::batchParts()
{
    PartBatchRenderer* parts = PartBatchRenderer::Instance();
    Renderer* renderer = Renderer::getSingletonPtr();
    if (mPartKind < 0 || !parts || !renderer)
        return;
    parts->preRender(mPartKind);
    // Part models go to the batch renderer, which draws them grouped by shape; in the opaque and
    // alpha-tested queues a decal draws itself (and may add itself to the batches).
    std::vector<Renderable*> rest;
    for (Renderable* renderable : mDrawList) {
        if (!renderable->isPartBatchable())
            rest.push_back(renderable);
        else if (mPartKind != PartBatchRenderer::PK_TRANSPARENT &&
                 renderable->renderKind == Renderable::RK_DECAL)
            renderable->render(renderer);
        else
            parts->addRenderable(mPartKind, renderable);
    }
    parts->render(mPartKind);
    mDrawList.swap(rest);
}

bool RenderQueue::compare(const Renderable* a, const Renderable* b)
{
    const Material* ma = a->getMaterial();
    const Material* mb = b->getMaterial();
    if (!ma || !mb)
        ZELK_LOG_ERROR("RenderQueue::compare renderable invalid");
    if (!mb)
        return false;
    const uint32_t keyA = ma ? ma->getSortKey() : 0;
    return keyA < mb->getSortKey();
}

bool RenderQueue::compareByDepth(const Renderable* a, const Renderable* b)
{
    return a->sortDepth > b->sortDepth;
}

} // namespace ZELK
