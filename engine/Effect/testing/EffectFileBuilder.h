#pragma once

// Writes ".effect" bytes field by field, independently of the engine's own writer, so tests pin
// the stored layout. No sample effect files exist; tests make theirs with this.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ZELK::testing {

struct EffectFileBuilder
{
    std::vector<uint8_t> bytes;

    EffectFileBuilder& raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
    EffectFileBuilder& u32(uint32_t v) { return raw(&v, 4); }
    EffectFileBuilder& i32(int32_t v) { return raw(&v, 4); }
    EffectFileBuilder& f32(float v) { return raw(&v, 4); }
    EffectFileBuilder& byte(uint8_t v) { return raw(&v, 1); }
    EffectFileBuilder& floats(std::initializer_list<float> v)
    {
        for (float f : v)
            f32(f);
        return *this;
    }
    EffectFileBuilder& name(const std::string& s)
    {
        u32(static_cast<uint32_t>(s.size()));
        return raw(s.data(), s.size());
    }

    // Header up to the layer count.
    EffectFileBuilder& header(uint32_t version, const std::string& templateName, uint32_t layerCount)
    {
        u32(version).name(templateName);
        u32(1).floats({-1, -2, -3}).floats({1, 2, 3});
        if (version >= 0x10006)
            byte(0);
        return u32(layerCount);
    }

    // Material: alpha mode, texture, uv (left, top, right, bottom), flips, swap, speeds, no distortion.
    EffectFileBuilder& material(uint32_t version, const std::string& texture = "blank.png", float uSpeed = 0,
                                float vSpeed = 0)
    {
        u32(1).name(texture).floats({0, 0, 1, 1}).byte(0).byte(0).byte(0).f32(uSpeed).f32(vSpeed).byte(0);
        if (version >= 0x10002)
            byte(1);
        if (version >= 0x10005)
            byte(0);
        return *this;
    }

    // Key frame at the origin, white, scale 1, without a spline, up to its controller count.
    EffectFileBuilder& keyFrameHead(int32_t beginTime, int32_t affectTime, int32_t mode = 0)
    {
        floats({0, 0, 0}).f32(0).f32(1).floats({1, 0, 0, 0}).floats({1, 1, 1, 1});
        return i32(beginTime).i32(affectTime).i32(mode).byte(0).u32(0);
    }
    // The same without controllers.
    EffectFileBuilder& keyFrame(int32_t beginTime, int32_t affectTime)
    {
        return keyFrameHead(beginTime, affectTime).u32(0);
    }

    // Base record of a layer with one material and `keyFrames` key frames written next.
    EffectFileBuilder& layerBase(uint32_t version, const std::string& layerName, int32_t repeatCount = 1)
    {
        i32(2).i32(repeatCount).i32(0).byte(0).name(layerName);
        return material(version);
    }

    // The particle fields after the controller set.
    EffectFileBuilder& particleFields(int32_t quota, int32_t rate, int32_t minLife, int32_t maxLife,
                                      float speed, bool followParent = true)
    {
        i32(quota).byte(0).byte(0).byte(0).byte(0).i32(rate).f32(0).f32(speed).f32(speed).f32(0);
        i32(minLife).i32(maxLife).floats({1, 1, 1, 1}).floats({1, 1, 1, 1}).f32(1).f32(1).f32(0).f32(0);
        byte(followParent ? 1 : 0).byte(0).f32(1).f32(1).byte(0).byte(0).f32(0.5f).f32(0.5f);
        return *this;
    }

    EffectFileBuilder& links(std::initializer_list<uint32_t> entries)
    {
        u32(static_cast<uint32_t>(entries.size()));
        for (uint32_t e : entries)
            u32(e);
        return *this;
    }
};

} // namespace ZELK::testing
