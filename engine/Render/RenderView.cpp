#include "Render/RenderView.h"

#include "Image/PixelFormat.h"
#include "Log/Log.h"
#include "Object/Root.h"
#include "Render/Renderer.h"
#include "Render/Texture.h"
#include "Util/Buffer.h"

namespace ZELK {

DepthStencilView::~DepthStencilView()
{
    delete mTexture;
}

void DepthStencilView::createTexture()
{
    static const uint16_t formats[] = {PF_D24_UNORM, PF_D32_FLOAT, PF_D24_UNORM_S8_UINT, PF_D16_UNORM_OES,
                                       PF_D16_UNORM};
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer || mTexture)
        return;
    const Buffer noData;
    for (uint16_t format : formats) {
        Texture* texture = renderer->createTexture2D(format, 0x0C, mWidth, mHeight, 1, noData);
        if (texture && texture->isCreated()) {
            Root* root = Root::getSingletonPtr();
            ZELK_LOG_DEBUG("DepthStencilView TryFormat: %d GLES Version: %d", int(format),
                           root ? root->render.graphicsApiVersion : 3);
            texture->addRef();
            mTexture = texture;
            return;
        }
        delete texture;
    }
}

} // namespace ZELK
