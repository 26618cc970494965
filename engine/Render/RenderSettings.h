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
    int32_t drawCalls = 0;
    int32_t bufferUpdates = 0;
    int32_t vertices = 0;
    int32_t triangles = 0;
    bool enableTextureStatistics = true;
    int64_t textureMemory = 0;

    // The window keeps a fixed aspect; its full height.
    bool fixedAspectWindow = false;
    uint32_t windowHeight = 0;

    DeviceCapabilities caps;
    int32_t glesVersion = 3;
    int32_t glesMinorVersion = 0;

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
};

} // namespace ZELK
