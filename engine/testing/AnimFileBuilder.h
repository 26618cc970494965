#pragma once
// Builders of the engine's skeleton (".skel") and animation (".anim") files, written byte by byte
// as the formats lay them out, for tests and benchmarks. Integers and floats are little-endian.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ZELK {
namespace testing {

class ByteWriter
{
public:
    ByteWriter& u32(uint32_t v) { return raw(&v, 4); }
    ByteWriter& i32(int32_t v) { return raw(&v, 4); }
    ByteWriter& f32(float v) { return raw(&v, 4); }
    ByteWriter& floats(std::initializer_list<float> values)
    {
        for (float v : values)
            f32(v);
        return *this;
    }
    ByteWriter& name(const std::string& text)
    {
        u32(uint32_t(text.size()));
        bytes_ += text;
        return *this;
    }
    ByteWriter& raw(const void* data, size_t size)
    {
        bytes_.append(static_cast<const char*>(data), size);
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

struct BoneRecord
{
    std::string name;
    int32_t parent = -1;
    float position[3] = {0, 0, 0};
    float rotation[4] = {1, 0, 0, 0}; // w, x, y, z
    float scale[3] = {1, 1, 1};
};

// version, N, (appendBoneCount for 2 and 3), N records, D, D records.
inline std::string skeletonFile(uint32_t version, const std::vector<BoneRecord>& bones,
                                const std::vector<BoneRecord>& dummies = {}, uint32_t appendBoneCount = 0)
{
    ByteWriter w;
    w.u32(version).u32(uint32_t(bones.size()));
    if (version >= 2)
        w.u32(appendBoneCount);
    auto records = [&](const std::vector<BoneRecord>& list) {
        for (const BoneRecord& b : list) {
            w.name(b.name).i32(b.parent);
            w.floats({b.position[0], b.position[1], b.position[2]});
            w.floats({b.rotation[0], b.rotation[1], b.rotation[2], b.rotation[3]});
            if (version == 3)
                w.floats({b.scale[0], b.scale[1], b.scale[2]});
        }
    };
    records(bones);
    w.u32(uint32_t(dummies.size()));
    records(dummies);
    return w.bytes();
}

struct BonePose
{
    float translation[3] = {0, 0, 0};
    float rotation[4] = {1, 0, 0, 0}; // w, x, y, z
    float scale[3] = {1, 1, 1};
};

// Header (version, frame rate, frame count, bone count), then per frame its bone records and a box
// of minimum and maximum (1, 1, 1), as the importer writes it. frames[i][j] is bone j of frame i.
inline std::string animationFile(uint32_t version, uint32_t frameRate,
                                 const std::vector<std::vector<BonePose>>& frames)
{
    ByteWriter w;
    const uint32_t bones = frames.empty() ? 0 : uint32_t(frames[0].size());
    w.u32(version).u32(frameRate).u32(uint32_t(frames.size())).u32(bones);
    for (const auto& frame : frames) {
        for (const BonePose& p : frame) {
            w.floats({p.translation[0], p.translation[1], p.translation[2]});
            w.floats({p.rotation[0], p.rotation[1], p.rotation[2], p.rotation[3]});
            if (version == 2)
                w.floats({p.scale[0], p.scale[1], p.scale[2]});
        }
        w.floats({1, 1, 1, 1, 1, 1});
    }
    return w.bytes();
}

} // namespace testing
} // namespace ZELK
