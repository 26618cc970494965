#pragma once

#include "Render/RenderTarget.h"

namespace ZELK {

class GLES2RenderTargetManager : public RenderTargetManager
{
public:
    // Records the frame buffer bound now as the back buffer.
    bool initialize() override;
};

} // namespace ZELK
