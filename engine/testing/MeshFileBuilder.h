#pragma once

// Writes ".mesh" and ".skin" files byte for byte: version 1 (one sub-mesh, no name) or versions 2
// to 4 (a header, then one record per sub-mesh), little-endian, for tests and benchmarks.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ZELK {
namespace testing {

class MeshFileBuilder
{
public:
    struct Vertex
    {
        std::array<float, 3> position{0, 0, 0};
        std::array<float, 3> normal{0, 0, 1};
        std::array<uint8_t, 4> colour{255, 255, 255, 255};
        std::array<float, 2> texCoord{0, 0};
        std::array<float, 2> texCoord1{0, 0};
        std::array<uint8_t, 4> blendIndices{0, 0, 0, 0};
        std::array<float, 3> blendWeights{1, 0, 0};
    };
    struct SubMesh
    {
        std::string name = "sub";
        std::string texture = "wall.png";
        // Version 4 only: kinds 2, 3 and 4.
        std::string normal, kind3, specular;
        bool hasNormal = true, hasColor = false, hasTexCoord1 = false;
        uint8_t flag4 = 0;
        uint32_t parameter = 64;
        std::vector<uint32_t> bones;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        std::array<float, 6> box{0, 0, 0, 1, 1, 1};
        // When set, written in place of the real counts (for damaged files).
        int64_t vertexCountOverride = -1, faceCountOverride = -1;
    };

    MeshFileBuilder(int32_t version, bool skinned) : version_(version), skinned_(skinned) {}
    SubMesh& add()
    {
        subs_.emplace_back();
        return subs_.back();
    }
    // A square of two triangles at z = 0, (0,0)..(1,1).
    SubMesh& addQuad()
    {
        SubMesh& s = add();
        for (int i = 0; i < 4; ++i) {
            Vertex v;
            v.position = {float(i & 1), float(i >> 1), 0};
            v.texCoord = {float(i & 1), float(i >> 1)};
            s.vertices.push_back(v);
        }
        s.indices = {0, 1, 2, 2, 1, 3};
        return s;
    }
    // A grid of n x n quads: (n + 1)^2 vertices, 2 n^2 triangles.
    SubMesh& addGrid(int n)
    {
        SubMesh& s = add();
        for (int y = 0; y <= n; ++y)
            for (int x = 0; x <= n; ++x) {
                Vertex v;
                v.position = {float(x) / float(n), float(y) / float(n), 0};
                v.texCoord = {v.position[0], v.position[1]};
                s.vertices.push_back(v);
            }
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const uint16_t a = uint16_t(y * (n + 1) + x), b = uint16_t(a + 1), c = uint16_t(a + n + 1),
                               d = uint16_t(c + 1);
                s.indices.insert(s.indices.end(), {a, c, b, b, c, d});
            }
        return s;
    }
    std::string bytes() const
    {
        std::string out;
        i32(out, version_);
        if (version_ == 1) {
            const SubMesh& s = subs_.at(0);
            u32(out, uint32_t(s.texture.size()));
            out += s.texture;
            out += char(s.hasNormal);
            out += char(s.hasColor);
            out.append(78, '\0');
            body(out, s, false);
            return out;
        }
        i32(out, int32_t(subs_.size()));
        out.append(72, '\0');
        for (const SubMesh& s : subs_) {
            str(out, s.name);
            str(out, s.texture);
            if (version_ == 4)
                for (const std::string* n : {&s.normal, &s.kind3, &s.specular})
                    str(out, *n);
            out += char(s.hasNormal);
            out += char(s.hasColor);
            out += char(s.hasTexCoord1);
            out += char(s.flag4);
            u32(out, s.parameter);
            out.append(72, '\0');
            if (skinned_ && version_ >= 3) {
                u32(out, uint32_t(s.bones.size()));
                for (uint32_t b : s.bones)
                    u32(out, b);
            }
            body(out, s, true);
        }
        return out;
    }

    static void u32(std::string& out, uint32_t v) { raw(out, &v, 4); }
    static void i32(std::string& out, int32_t v) { raw(out, &v, 4); }
    static void raw(std::string& out, const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }

private:
    static void str(std::string& out, const std::string& s)
    {
        u32(out, uint32_t(s.size()));
        out += s;
    }
    void body(std::string& out, const SubMesh& s, bool secondCoords) const
    {
        u32(out, s.vertexCountOverride >= 0 ? uint32_t(s.vertexCountOverride) : uint32_t(s.vertices.size()));
        for (const Vertex& v : s.vertices) {
            raw(out, v.position.data(), 12);
            if (s.hasNormal)
                raw(out, v.normal.data(), 12);
            if (s.hasColor)
                raw(out, v.colour.data(), 4);
            raw(out, v.texCoord.data(), 8);
            if (secondCoords && s.hasTexCoord1)
                raw(out, v.texCoord1.data(), 8);
            if (skinned_) {
                raw(out, v.blendIndices.data(), 4);
                raw(out, v.blendWeights.data(), 12);
            }
        }
        u32(out, s.faceCountOverride >= 0 ? uint32_t(s.faceCountOverride) : uint32_t(s.indices.size() / 3));
        raw(out, s.indices.data(), s.indices.size() * 2);
        raw(out, s.box.data(), 24);
    }

    int32_t version_;
    bool skinned_;
    std::vector<SubMesh> subs_;
};

} // namespace testing
} // namespace ZELK
