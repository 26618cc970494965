#include "Render/RenderStage/BloomBlockRenderStage.h"

#include "Object/Root.h"
#include "Render/Material.h"
#include "Render/RenderStage/RenderStageHelpers.h"
#include "Render/RenderStageManager.h"
#include "Render/RenderTarget.h"
#include "Render/Renderer.h"
#include "Render/ScreenQuad.h"
#include "Render/Texture.h"

namespace ZELK {

BloomBlockRenderStage::BloomBlockRenderStage() : RenderStage(4) {}

BloomBlockRenderStage::~BloomBlockRenderStage()
{
    destroy();
}

bool BloomBlockRenderStage::initialize()
{
    if (mInitialised)
        return true;
    mQuad = std::make_unique<ScreenQuad>();
    mMaterial = createScreenPassMaterial("MaterialBloomBlock", "FetchBloomBlock", SamplerState::FO_LINEAR);
    static const int32_t kUnit0 = 0;
    mMaterial->beginShaderParams(1);
    mMaterial->addShaderParam("texSampler", SPT_SAMPLER, &kUnit0, 1, 0);
    BlendDesc blend = mMaterial->getBlendState()->getDesc();
    blend.blendEnable = false;
    blend.srcBlend = BlendDesc::BF_ONE;
    blend.dstBlend = BlendDesc::BF_ZERO;
    mMaterial->setBlendState(blend);
    mQuad->build(mMaterial->getProgram(), mMaterial);
    mInitialised = true;
    return true;
}

void BloomBlockRenderStage::render()
{
    RenderTargetManager* targets = RenderTargetManager::Instance();
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!mRequested || !targets || !renderer || !mMaterial)
        return;
    if (!mTarget)
        mTarget = targets->initBloomBlockRT();
    const RenderTarget* scene = targets->getRenderTargetByID(RTI_LDRSceneColorMap);
    if (mTarget && scene &&
        targets->beginRenderTarget(RTI_BlockBloom, true, ColourValue{0, 0, 0, 0}, true, 1.0f, true, 0)) {
        Texture* colour = scene->getColourTexture(0);
        colour->setSamplerState(mMaterial->getSamplerState(0), 0);
        if (mMaterial->active()) {
            renderer->setTexture(0, colour);
            mQuad->render();
        }
        targets->endRenderTarget(RTI_BlockBloom);
        Root* root = Root::getSingletonPtr();
        RenderStageManager* stages = RenderStageManager::Instance();
        BloomHelper* bloom = stages ? stages->getBloomHelper() : nullptr;
        if (root && bloom) {
            const RenderSettings& s = root->render;
            bloom->setBloomParam(s.blockBloomValues[0], s.blockBloomValues[1], s.blockBloomValues[2]);
            if (s.bloomBlurMode == BloomHelper::BLUR_DUAL_KAWASE)
                bloom->setDualKawaseBlurParam(s.dualKawaseIterations, s.dualKawaseOffset);
            else
                bloom->setGaussianBlurParam(s.blockBloomGaussian[0], s.blockBloomGaussian[1],
                                            s.gaussianSamples);
        }
        targets->updateRenderTarget(RTI_BlockBloom, RTI_LDRSceneColorMap, false, false, false);
    }
    mRequested = false;
}

void BloomBlockRenderStage::destroy()
{
    if (!mInitialised)
        return;
    if (mMaterial)
        mMaterial->release();
    mMaterial = nullptr;
    mQuad.reset();
    if (mTarget)
        if (RenderTargetManager* targets = RenderTargetManager::Instance())
            targets->destroyBloomBlockRT();
    mTarget = false;
    mInitialised = false;
}

} // namespace ZELK
