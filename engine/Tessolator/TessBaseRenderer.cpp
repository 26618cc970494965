#include "Tessolator/TessBaseRenderer.h"

#include "Debug/CPUTimer.h"
#include "Debug/GPUTimer.h"
#include "Debug/SwitchableProfiler.h"
#include "Render/Material.h"
#include "Scene/QueryObject.h"
#include "Tessolator/TessManager.h"

namespace ZELK {

TessBaseRenderer::TessBaseRenderer(TessManager* manager) : mManager(manager)
{
    mMaterial = new Material("TessBaseRenderer");
    mMaterial->addRef();
}

TessBaseRenderer::~TessBaseRenderer()
{
    if (mMaterial)
        mMaterial->release();
}

void TessBaseRenderer::render()
{
    if (!mManager)
        return;
    mManager->endRender1(nullptr, true);
    mManager->renderBetween(nullptr, true);
    mManager->endRender2(nullptr);
    if (QueryObjectManager* queries = QueryObjectManager::instance()) {
        const char* label = "(RT)QueryObject_beforeTranslucent";
        SwitchableProfiler profile(__FILE__, __LINE__, SwitchableProfiler::scope, label);
        CPUTimerScope cpu(label);
        GPUTimerScope gpu(label);
        queries->render(QueryObject::RM_BEFORE_TRANSLUCENT);
    }
    mManager->endRender3(nullptr);
}

Material* TessBaseRenderer::getMaterial()
{
    if (mMaterial)
        mMaterial->addRef();
    return mMaterial;
}

} // namespace ZELK
