#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ZELK {

class Renderable;

// Called before (begin) and after (end) a queue draws; the flag is the one the queue was drawn with.
class RenderQueueListener
{
public:
    virtual ~RenderQueueListener() = default;
    virtual void onRenderQueue(bool flag) = 0;
};

// Draws what a queue holds besides its renderables (helper geometry), after them.
class RenderQueueManualRenderer
{
public:
    virtual ~RenderQueueManualRenderer() = default;
    virtual void renderManual() = 0;
};

// Before the "Scene" queue draws with real-time shadows on: makes the shadow-receiving program
// current and puts the shadow depth map on texture unit 7.
class SceneRenderBeginListener : public RenderQueueListener
{
public:
    void onRenderQueue(bool flag) override;
};

// A named list of renderables drawn together in one pass and emptied afterwards. The list holds
// raw pointers: a renderable unlinks itself when it dies.
class RenderQueue
{
public:
    explicit RenderQueue(const std::string& name);
    ~RenderQueue();
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;

    // The queue being drawn, or null; queues may nest, each restores the previous one.
    static RenderQueue* getCurrent();
    // Whether the queue still exists: a renderable keeps pointing at the last queue that held it,
    // which may have been destroyed since.
    static bool isLive(const RenderQueue* queue);

    // Appends the renderable and marks its vertex and index buffers as in use by a queue.
    void addRenderable(Renderable* renderable);
    // Removes the first occurrence; buffer marks stay until the queue is cleared.
    void removeRenderable(Renderable* renderable);
    // Unmarks every queued renderable's buffers and empties the list (capacity is kept).
    void clearRenderables();
    // With the group filter on, drops only the renderables of that group; otherwise everything.
    void clearRenderablesOfGroup(int32_t group);

    // Draws in the order the renderables were added.
    void renderQueue(bool flag);
    // Sorts by material (and "Scene" far to near) when sorting is on, then draws; with the group
    // filter on only the renderables of `group`.
    void renderQueueSorted(int32_t group, bool flag);

    // Material sort key ascending.
    static bool compare(const Renderable* a, const Renderable* b);
    // Depth descending: far to near.
    static bool compareByDepth(const Renderable* a, const Renderable* b);

    const std::string& getName() const { return mName; }
    const std::vector<Renderable*>& getRenderables() const { return mRenderables; }
    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool on) { mEnabled = on; }
    bool isSorted() const { return mSort; }
    void setSorted(bool on) { mSort = on; }
    bool isGroupFiltered() const { return mGroupFilter; }
    void setGroupFiltered(bool on) { mGroupFilter = on; }
    void setBeginListener(RenderQueueListener* listener) { mBeginListener = listener; }
    void setEndListener(RenderQueueListener* listener) { mEndListener = listener; }
    void setManualRenderer(RenderQueueManualRenderer* renderer) { mManualRenderer = renderer; }
    RenderQueueManualRenderer* getManualRenderer() const { return mManualRenderer; }
    RenderQueueListener* getBeginListener() const { return mBeginListener; }

private:
    // Skips (and reports) a renderable that cannot be drawn.
    bool isDrawable(const Renderable* renderable) const;
    // "Ocean_high" reads a fresh copy of the scene colour before each of its draws.
    void refreshSceneColourCopy(Renderable* renderable) const;
    void draw(Renderable* renderable) const;
    // Hands the part models of a part queue's draw list to the part batch renderer.
    void batchParts();

    RenderQueueListener* mBeginListener = nullptr;
    RenderQueueListener* mEndListener = nullptr;
    RenderQueueManualRenderer* mManualRenderer = nullptr;
    std::vector<Renderable*> mRenderables;
    std::vector<Renderable*> mDrawList;
    std::string mName;
    bool mEnabled = true;
    bool mSort = true;
    bool mGroupFilter = false;
    bool mOceanHigh = false;
    bool mScene = false;
    int32_t mPartKind = -1;
};

} // namespace ZELK
