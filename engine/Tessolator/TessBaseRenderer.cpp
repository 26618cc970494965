#include "Tessolator/TessBaseRenderer.h"

#include "Render/Material.h"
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
    // The occlusion queries before translucent objects go here once the query objects exist.
    mManager->endRender3(nullptr);
}

Material* TessBaseRenderer::getMaterial()
{
    if (mMaterial)
        mMaterial->addRef();
    return mMaterial;
}

} // namespace ZELK
