#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Math/Box.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"
#include "Render/Material.h"
#include "Resource/ObjectStat.h"
#include "Resource/Resource.h"

namespace ZELK {

class ByteCursor;
class DataStream;
class SubMesh;
struct MergeLists;

// The geometry of one ".mesh" file: its sub-meshes in file order, the texture names that go with
// them, the material overrides of the ".matl" file beside it and the box of the whole. Prepared
// (file read) on the stream thread, loaded (GPU buffers) on the main thread.
class Mesh : public Resource, public ObjectStat
{
public:
    // Texture kinds; a kind's number is also the sub-mesh texture unit it goes to.
    enum TextureKind : int32_t
    {
        TK_DIFFUSE = 0,
        TK_SECOND = 1,
        TK_NORMAL = 2,
        TK_KIND3 = 3,
        TK_SPECULAR = 4
    };
    static constexpr int32_t kStatType = 5;
    // Names and buffers at or above these sizes fail the file.
    static constexpr uint32_t kMaxNameLength = 260;
    static constexpr uint64_t kMaxBufferBytes = uint64_t(1) << 30;

    explicit Mesh(const std::string& name, uint32_t kind = RK_ARCHIVE);
    ~Mesh() override;

    size_t getSubMeshCount() const { return subMeshes.size(); }
    SubMesh* getSubMesh(size_t index) const { return subMeshes[index].get(); }
    // Kinds 0, 2, 3, 4 give the entry of their list; kind 1 is derived from the diffuse name.
    std::string getTextureName(size_t index, int32_t kind) const;
    std::string getFirstNormalTextureName() const { return firstOf(normalNames); }
    std::string getFirstSpecularTextureName() const { return firstOf(specularNames); }
    std::string getFirstEmissiveTextureName() const { return firstOf(emissiveNames); }
    bool collectTextureNames(std::set<std::string>& names) const;
    uint32_t getVertexCount() const;
    uint32_t getTriangleCount() const;
    const Box& getBoundingBox() const { return boundingBox; }
    int32_t getVersion() const { return version; }

    void setPathPrefixes(const std::map<std::string, std::string>& table) { pathPrefixes = table; }
    void setAmbientOcclusion(bool use, const std::string& textureName, std::vector<Vector2> coords);
    // The last non-empty path prefix joined with the name; empty without one.
    std::string resolveTexturePath(const std::string& name) const;

    // Only when the layout is editable; every sub-mesh takes the element.
    virtual void addVertexElement(uint32_t element, const std::vector<uint8_t>& perVertex);
    virtual void removeVertexElement(uint16_t semantic);

    // Reads the data stream the prepare step opened. False for a missing or too short stream or a
    // version below 1; damaged data throws ByteCursorError.
    virtual bool parseMeshStream(bool skinned);
    // Reads a whole mesh file from memory; same results as parseMeshStream.
    bool parseMeshBytes(const uint8_t* data, uint64_t size, bool skinned);
    // Packs one sub-mesh's file vertices into its memory layout and may build its reduced copy.
    virtual bool buildSubMeshData(SubMesh& sub, uint32_t fileStride, uint32_t memoryStride,
                                  uint32_t lodIndexSize, uint32_t indexSize, uint32_t vertexCount,
                                  const uint8_t* vertexBytes, uint32_t faceCount, const uint8_t* indexBytes,
                                  bool half, bool noNormals, bool skinned);
    // Reads the ".matl" file beside the mesh; false when there is none or it is not valid.
    bool parseMtl();
    // The ".matl" name of a mesh name; empty for names that end in neither ".mesh" nor ".skin".
    static std::string materialFileName(const std::string& meshName);

    // A sub-mesh built at run time from triangles (three vertices each).
    SubMesh* createCsgSubMesh(const std::vector<Vector3>& positions, const std::vector<Vector3>& normals,
                              const std::vector<Vector2>& texCoords, const std::string& textureName,
                              const std::vector<Vector2>& texCoords1);
    bool loadSubMesh(SubMesh& sub);

    // Unpacks the source vertices (32-bit floats) and 16-bit triangles into the lists and merges
    // them; the targets are not used by the merge.
    virtual bool buildMergeData(MergeLists& lists, uint32_t targetVertices, uint32_t targetTriangles,
                                const SubMesh& format, uint32_t stride, uint32_t indexSize,
                                uint32_t vertexCount, const uint8_t* vertexBytes, uint32_t triangleCount,
                                const uint8_t* indexBytes, bool dropNormals, bool skinned);
    // Packs the merged lists into the target in the source's vertex format.
    virtual bool writeMergedSubMesh(const SubMesh& source, SubMesh& target, const MergeLists& lists,
                                    bool halfFloat, bool dropNormals, bool skinned);
    // The reduced copy of a large static sub-mesh, simplified from the file's float positions and
    // packed like the source.
    virtual void buildLodSubMesh(const SubMesh& source, SubMesh& lod, const uint8_t* fileVertices,
                                 uint32_t fileStride, uint32_t targetTriangles);

    uint64_t getTotalSize() const override;

    int32_t version = 0;
    bool layoutEditable = false;
    std::unique_ptr<DataStream> dataStream;
    Box boundingBox;
    std::vector<std::unique_ptr<SubMesh>> subMeshes;
    bool secondUnitBlank = false;
    std::vector<std::string> diffuseNames, normalNames, kind3Names, specularNames, emissiveNames;
    std::map<std::string, std::string> pathPrefixes;
    bool useAmbientOcclusion = false;
    std::string ambientOcclusionTexture;
    std::vector<Vector2> ambientOcclusionCoords;
    std::string mtlName;
    MaterialParamTable mtlParams;
    bool halfPrecision = false;
    bool dropNormals = false;
    bool lodEnabled = false;
    float sortValues[2] = {0.0f, 0.0f};
    // The vertices carry a texture coordinate set.
    bool hasTexCoords = true;

protected:
    bool prepareImpl() override { return prepareImplInternal(false); }
    bool prepareImplInternal(bool skinned);
    void unprepareImpl() override;
    bool loadImpl() override;
    void unloadImpl() override;
    uint64_t calculateSize() const override;

private:
    // The lists hold an empty entry for a sub-mesh without that texture.
    static std::string firstOf(const std::vector<std::string>& names);
    void parseVersion1(ByteCursor& in, bool skinned);
    void parseSubMeshRecord(ByteCursor& in, bool skinned);
    std::string readTextureName(ByteCursor& in, uint32_t length, const char* field);
    std::string resolveFileTextureName(const std::string& fileName) const;
    void deriveTextures(SubMesh& sub, const std::string& diffuse);

    std::mutex prepareLock;
};

} // namespace ZELK
