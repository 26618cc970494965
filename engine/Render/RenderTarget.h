#pragma once

#include <cstdint>

#include "Util/Singleton.h"

namespace ZELK {

// The render targets by id. The frame buffer the host has bound when the manager initialises
// becomes the engine's back buffer; the engine binds it again whenever it returns to the screen
// and never deletes it.
class RenderTargetManager : public Singleton<RenderTargetManager>
{
public:
    RenderTargetManager() = default;
    ~RenderTargetManager() override = default;

    virtual bool initialize() = 0;
    uint32_t getDefaultBackBuffer() const { return mDefaultBackBuffer; }

protected:
    uint32_t mDefaultBackBuffer = 0;
};

} // namespace ZELK
