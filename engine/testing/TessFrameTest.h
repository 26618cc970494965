#pragma once
// A frame-ready engine (FrameTest) with the tessellation manager initialised over the real
// renderer and the engine's shader programs, and a count of the draw calls a pass makes.

#include <functional>

#include "FrameTestFixture.h"
#include "Tessolator/TessManager.h"

namespace ZELK {
namespace testing {

class TessFrameTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        tess = TessManager::create();
        tess->initialize();
    }
    void TearDown() override
    {
        Singleton<TessManager>::destroy();
        FrameTest::TearDown();
    }

    // Draw calls made by one pass.
    int32_t drawsOf(const std::function<void()>& pass)
    {
        root->render.enableStatistics = true;
        const int32_t before = root->render.drawCalls;
        pass();
        return root->render.drawCalls - before;
    }

    TessManager* tess = nullptr;
};

} // namespace testing
} // namespace ZELK
