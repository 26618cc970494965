#include "Render/RenderQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameTestFixture.h"
#include "LogCaptureSink.h"
#include "Render/GPUBuffer.h"
#include "UI/DebugRenderSwitch.h"
#include "Util/Buffer.h"

namespace ZELK {
namespace {

using testing::FrameTest;
using testing::ScopedLogRecorder;

std::vector<std::string> g_drawn;

// A renderable that records its draw instead of drawing.
class RecordingRenderable : public Renderable
{
public:
    explicit RecordingRenderable(std::string name) : mName(std::move(name)) {}
    void render(Renderer*) override { g_drawn.push_back(mName); }

private:
    std::string mName;
};

class RecordingListener : public RenderQueueListener
{
public:
    explicit RecordingListener(const char* name) : mName(name) {}
    void onRenderQueue(bool) override { g_drawn.push_back(mName); }

private:
    std::string mName;
};

class RenderQueueTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        g_drawn.clear();
    }
    void TearDown() override
    {
        items.clear();
        DebugRenderSwitch::instance().queueSwitches.clear();
        FrameTest::TearDown();
    }

    RecordingRenderable* item(const std::string& name, Material* material, float depth = 0, int32_t group = 0)
    {
        items.push_back(std::make_unique<RecordingRenderable>(name));
        RecordingRenderable* r = items.back().get();
        r->setMaterial(material);
        r->sortDepth = depth;
        r->renderGroup = group;
        return r;
    }

    std::vector<std::unique_ptr<RecordingRenderable>> items;
};

TEST_F(RenderQueueTest, RenderQueueDrawsInInsertionOrderBetweenItsListenersAndSkipsInvalidItems)
{
    RenderQueue q("Plain");
    RecordingListener begin("begin"), end("end");
    q.setBeginListener(&begin);
    q.setEndListener(&end);
    Material* m = colourMaterial("m", {1, 1, 1, 1});
    q.addRenderable(item("b", m));
    q.addRenderable(item("noMaterial", nullptr));
    q.addRenderable(item("a", m));
    RecordingRenderable* broken = item("noBuffers", m);
    broken->renderInput = renderer->createRenderInput({{VS_POSITION, PF_RGB32_FLOAT}}, m->getProgram());
    q.addRenderable(broken);
    ScopedLogRecorder recorder;
    q.renderQueue(true);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"begin", "b", "a", "end"}));
    EXPECT_TRUE(recorder.contains("RenderQueue::renderQueue renderable invalid. renderQueue:Plain"));
    EXPECT_TRUE(
        recorder.contains("RenderQueue::renderQueue render input invalid\nrenderQueue:Plain,shader:PlainColor,"
                          "texture0:N/A,texture1:N/A"));
    delete broken->renderInput;
    broken->renderInput = nullptr;

    g_drawn.clear();
    q.clearRenderables();
    q.renderQueue(false);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"begin", "end"}))
        << "an empty queue still calls its listeners";

    g_drawn.clear();
    DebugRenderSwitch::instance().queueSwitches["Plain"] = false;
    q.addRenderable(item("hidden", m));
    q.renderQueue(false);
    EXPECT_TRUE(g_drawn.empty());
}

TEST_F(RenderQueueTest, SortedDrawingOrdersByMaterialAndTheSceneQueueFarToNear)
{
    Material* m1 = colourMaterial("m1", {1, 1, 1, 1});
    Material* m2 = colourMaterial("m2", {1, 1, 1, 1}, true);
    Material* low = m1->getSortKey() < m2->getSortKey() ? m1 : m2;
    Material* high = low == m1 ? m2 : m1;
    ASSERT_NE(low->getSortKey(), high->getSortKey());

    RenderQueue plain("Plain");
    plain.addRenderable(item("high", high, 1));
    plain.addRenderable(item("low", low, 9));
    plain.renderQueueSorted(0, false);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"low", "high"}));

    g_drawn.clear();
    RenderQueue scene("Scene");
    scene.addRenderable(item("near", low, 1));
    scene.addRenderable(item("far", high, 9));
    scene.addRenderable(item("middle", low, 5));
    scene.renderQueueSorted(0, false);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"far", "middle", "near"}));

    g_drawn.clear();
    RenderQueue unsorted("XRay");
    unsorted.setSorted(false);
    unsorted.addRenderable(item("high", high));
    unsorted.addRenderable(item("low", low));
    unsorted.renderQueueSorted(0, false);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"high", "low"}));
}

TEST_F(RenderQueueTest, TheGroupFilterSelectsWhatIsDrawnAndCleared)
{
    Material* m = colourMaterial("m", {1, 1, 1, 1});
    RenderQueue q("Grouped");
    q.addRenderable(item("a0", m, 0, 0));
    q.addRenderable(item("b1", m, 0, 1));
    q.addRenderable(item("c0", m, 0, 0));
    q.clearRenderablesOfGroup(1);
    EXPECT_TRUE(q.getRenderables().empty()) << "without the filter a group clear empties the queue";

    q.setGroupFiltered(true);
    q.setSorted(false);
    q.addRenderable(item("a0", m, 0, 0));
    q.addRenderable(item("b1", m, 0, 1));
    q.addRenderable(item("c0", m, 0, 0));
    q.renderQueueSorted(0, false);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"a0", "c0"}));
    q.clearRenderablesOfGroup(0);
    ASSERT_EQ(q.getRenderables().size(), 1u);
}

TEST_F(RenderQueueTest, QueuedBuffersAreMarkedUntilClearedAndADyingRenderableUnlinksItself)
{
    Material* m = colourMaterial("m", {1, 1, 1, 1});
    Renderable* r = quad(m, -1, -1, 1, 1);
    RenderQueue q("Marks");
    q.addRenderable(r);
    EXPECT_EQ(r->renderQueue, &q);
    EXPECT_TRUE(r->renderInput->vertexBuffer->isInRenderQueue());
    EXPECT_TRUE(r->renderInput->indexBuffer->isInRenderQueue());
    q.clearRenderables();
    EXPECT_FALSE(r->renderInput->vertexBuffer->isInRenderQueue());

    q.addRenderable(item("kept", m));
    q.addRenderable(item("gone", m));
    items.pop_back();
    ASSERT_EQ(q.getRenderables().size(), 1u);
    EXPECT_EQ(m->getRefCount(), 3) << "the fixture, the quad and the kept item hold it";
}

TEST(RenderableTest, OnlyPartsAndDecalsOutsideLineLoopsArePartBatchable)
{
    struct Input : RenderInput
    {
        void bind(bool) override {}
        bool unbind() override { return true; }
        void bindInstance() override {}
        void unbindInstance() override {}
    } shape;
    Renderable r;
    EXPECT_FALSE(r.isPartBatchable()) << "no render input";
    r.renderInput = &shape;
    const struct
    {
        int32_t kind;
        uint32_t shape;
        bool batchable;
    } cases[] = {{1, 0, true}, {5, 2, true}, {1, 6, false}, {2, 0, false}, {3, 0, false}, {4, 0, false}};
    for (const auto& c : cases) {
        r.renderKind = c.kind;
        shape.partShapeIndex = c.shape;
        EXPECT_EQ(r.isPartBatchable(), c.batchable) << c.kind << " " << c.shape;
    }
    r.renderInput = nullptr;
}

TEST_F(RenderQueueTest, ADrawErrorNamesTheQueueAndTheMaterialDrawing)
{
    Material* m = colourMaterial("Outline", {1, 1, 1, 1});
    std::vector<float> vertices(9, 0.0f);
    std::vector<uint16_t> indices(2, 0);
    Buffer vertexBytes(uint32_t(vertices.size() * 4), vertices.data(), false);
    Buffer indexBytes(uint32_t(indices.size() * 2), indices.data(), false);
    std::unique_ptr<GPUBuffer> vb(renderer->createBuffer(GPUBuffer::GBT_VERTEX, 4, vertexBytes));
    std::unique_ptr<GPUBuffer> ib(renderer->createBuffer(GPUBuffer::GBT_INDEX, 4, indexBytes));
    Renderable broken;
    broken.setMaterial(m);
    std::unique_ptr<RenderInput> input(
        renderer->createRenderInput({{VS_POSITION, PF_RGB32_FLOAT}}, m->getProgram()));
    input->setVertexBuffer(vb.get(), 12, ib.get(), 3); // three indices in a buffer of two
    broken.renderInput = input.get();
    RenderQueue q("Edge");
    q.addRenderable(&broken);
    ScopedLogRecorder recorder;
    q.renderQueue(true);
    EXPECT_TRUE(recorder.contains("[DrawCallError]queue:Edge,mat:Outline,shader:PlainColor,idxCount:3"));
    q.clearRenderables();
    broken.renderInput = nullptr;
}

} // namespace
} // namespace ZELK
