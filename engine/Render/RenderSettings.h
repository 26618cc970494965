#pragma once

#include <cstdint>
#include <string>

namespace ZELK {

// What the graphics device offers, as the renderer's start-up probe found it.
struct DeviceCapabilities
{
    // Each string is stored with one leading and one trailing space.
    std::string renderer, version, vendor, shadingLanguageVersion;
    bool s3tc = false;
    bool pvrtc = false;
    bool atc = false;
    bool etc1 = false;
    bool depth24 = false;
    bool depth32 = false;
    bool halfFloat = false;
    bool halfFloatLinear = false;
    bool disjointTimerQuery = false;

    // Sets the flag of every extension name found anywhere in the space-separated list; never
    // clears one.
    void parseExtensions(const std::string& extensions);
};

// The engine root's render settings and counters. Plain fields: the renderer, textures and shaders
// read and write them directly.
struct RenderSettings
{
    // Statistics, counted only while enableStatistics is on.
    bool enableStatistics = false;
    int32_t gpuBufferBytes = 0;
    // Tessellated draws are counted per kind only while both switches are on.
    bool batchStatistics = true;
    bool batchStatisticsRecording = false;
    int32_t drawCalls = 0;
    int32_t bufferUpdates = 0;
    int32_t vertices = 0;
    int32_t triangles = 0;
    bool enableTextureStatistics = true;
    int64_t textureMemory = 0;

    // Height over width of the viewport.
    float viewportAspect = 0.5625f;
    // The window keeps a fixed aspect; its full height.
    bool fixedAspectWindow = false;
    uint32_t windowHeight = 0;

    DeviceCapabilities caps;
    int32_t glesVersion = 3;
    int32_t glesMinorVersion = 0;
    // The graphics API version setting (2 or 3).
    int32_t graphicsApiVersion = 3;

    // Texture limits ("useHalfImageSize", "lowEndDeviceHalfImageSizeThreshold", "maxTextureSize").
    bool useHalfImageSize = false;
    bool lowEndDevice = false;
    uint32_t halfImageSizeThreshold = 2048;
    uint32_t maxTextureSize = 2048;
    uint32_t pvrMipSkip = 0;

    // Shaders.
    bool hardwareSkinning = true;
    bool lowEndActorLighting = false;
    uint32_t programSwitchCount = 0;

    // Lighting and materials ("enableBakeLight" and "enableNewLighting" of the world configuration).
    bool enableBakeLight = false;
    uint8_t enableNewLighting = 0;
    // Merged sub-mesh copies also compare normals ("mergeCmpNormal").
    uint8_t mergeCmpNormal = 0;
    int32_t curQualityLevel = 0;
    float useSpecular = 0.0f;
    float shadowIntensity = 0.0f;
    int32_t shadowSizeIndex = 0;
    float enableRealtimeShadow = 0.0f;

    // Render stages and targets.
    bool deferredRendering = false;
    bool viewportLod = false;
    bool enableFilterAdditional = false;
    bool renderScaleChanged = false;
    bool renderScaleApplied = false;
    bool directClientRender = false;
    // The tessellated world and the sky objects are drawn through the current camera's render list
    // "Default" instead of the scene manager's passes.
    bool cameraListRender = false;
    // The scene draws its "Effect" queue.
    bool effectRender = true;
    bool enableVolumetricCloud = false;
    bool enableMainUI = false;
    bool sceneGuiOff = false;
    bool entityGui = false;
    bool sceneGui = false;
    bool enableBloom = false;
    // Every bright pixel blooms, not only what the "Bloom" queue holds.
    bool enableFullscreenBloom = false;
    float bloomValues[3] = {0.0f, 0.0f, 0.0f};
    // 1 blurs with dual Kawase, anything else with a Gaussian.
    int32_t bloomBlurMode = 0;
    int32_t dualKawaseIterations = 0;
    int32_t dualKawaseOffset = 0;
    float gaussianDeviation = 0.0f;
    float gaussianMultiplier = 0.0f;
    int32_t gaussianSamples = 0;
    float blockBloomValues[3] = {0.0f, 0.0f, 0.0f};
    float blockBloomGaussian[2] = {0.0f, 0.0f};
};

} // namespace ZELK
