#include "GLES2Render/GLES2RenderTarget.h"

#include "GLES2Render/GLES2Api.h"

namespace ZELK {

bool GLES2RenderTargetManager::initialize()
{
    GLint bound = 0;
    ZELK_GL(glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound));
    mDefaultBackBuffer = static_cast<uint32_t>(bound);
    return true;
}

} // namespace ZELK
