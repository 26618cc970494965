#pragma once

namespace ZELK {

// Diagnostic switches of the draw path, all off at start. Each isolates one cost of a frame
// (draw calls, geometry, blending, depth, textures, viewport size, vertex fetch).
class RenderExperimentSwitch
{
public:
    static RenderExperimentSwitch& instance()
    {
        static RenderExperimentSwitch s;
        return s;
    }

    bool drawCallDisabled = false;
    bool minimumGeometry = false;
    bool colorBlendDisabled = false;
    bool zTestDisabled = false;
    bool zWriteDisabled = false;
    bool useSmallTexture = false;
    bool useSmallViewport = false;
    bool useSimpleVS = false;
    bool useSimpleFS = false;
    bool useSmallVBO = false;
    bool noColorClear = false;
};

} // namespace ZELK
