// Reading ".mesh" and ".skin" files (versions 1 to 4) into sub-meshes with their packed layouts.

#include <algorithm>
#include <cstring>
#include <vector>

#include "Image/PixelFormat.h"
#include "Log/ErrorReport.h"
#include "Log/Log.h"
#include "Model/Mesh.h"
#include "Model/SubMesh.h"
#include "Render/RenderInput.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Resource/DataStream.h"
#include "Resource/FileResourceManager.h"
#include "Util/ByteCursor.h"
#include "Util/PathUtil.h"

namespace ZELK {

namespace {

constexpr uint32_t kReservedAfterFlags = 72;
constexpr uint32_t kVersion1Reserved = 78;
constexpr uint32_t kHeaderReserved = 72;
constexpr uint32_t kDerivedTextureUsage = 0x24;
constexpr uint32_t kLodMinVertices = 128;

// The layout one record's flags ask for.
struct Layout
{
    bool normal = false, colour = false, texCoord1 = false, skinned = false;

    uint32_t fileStride() const
    {
        return 12 + (normal ? 12 : 0) + (colour ? 4 : 0) + 8 + (texCoord1 ? 8 : 0) + (skinned ? 16 : 0);
    }
    // The declaration in element order; half precision shrinks the float elements but the blend
    // weights, and drop-normals leaves the normal out.
    std::vector<uint32_t> elements(bool half, bool noNormals) const
    {
        std::vector<uint32_t> e{SubMesh::element(VS_POSITION, half ? PF_RGB16_FLOAT : PF_RGB32_FLOAT)};
        if (normal && !noNormals)
            e.push_back(SubMesh::element(VS_NORMAL, half ? PF_RGB16_FLOAT : PF_RGB32_FLOAT));
        if (colour)
            e.push_back(SubMesh::element(VS_COLOR, PF_RGBA8_UNORM));
        e.push_back(SubMesh::element(VS_TEXCOORD, half ? PF_RG16_FLOAT : PF_RG32_FLOAT));
        if (texCoord1)
            e.push_back(SubMesh::element(VS_TEXCOORD1, half ? PF_RG16_FLOAT : PF_RG32_FLOAT));
        if (skinned) {
            e.push_back(SubMesh::element(VS_BLENDINDICES, PF_RGBA8_UINT));
            e.push_back(SubMesh::element(VS_BLENDWEIGHTS, PF_RGB32_FLOAT));
        }
        return e;
    }
};

uint32_t strideOf(const std::vector<uint32_t>& elements)
{
    uint32_t stride = 0;
    for (uint32_t e : elements)
        stride += SubMesh::sizeOf(e);
    return stride;
}

void readBox(ByteCursor& in, SubMesh& sub)
{
    float v[6];
    for (float& f : v)
        f = in.f32("box");
    sub.localBox = Box(Vector3(v[0], v[1], v[2]), Vector3(v[3], v[4], v[5]));
}

// Every index must name a vertex of its own sub-mesh: a renderer would otherwise read past the
// vertex buffer.
void checkIndices(ByteCursor& in, const uint8_t* indices, uint64_t count, uint32_t vertexCount)
{
    for (uint64_t i = 0; i < count; ++i) {
        uint16_t index;
        std::memcpy(&index, indices + i * 2, 2);
        if (index >= vertexCount)
            in.fail("indices", "index " + std::to_string(index) + " at " + std::to_string(i) +
                                   " is not below the " + std::to_string(vertexCount) + " vertices");
    }
}

bool fileExists(const std::string& name)
{
    FileResourceManager* files = FileResourceManager::Instance();
    return files && files->isResourceExist(String(name.c_str()), true);
}

} // namespace

bool Mesh::parseMeshStream(bool skinned)
{
    if (!dataStream) {
        ZELK_LOG_ERROR("Error anim file: %s, m_pMeshStream == nullptr", getName().c_str());
        return false;
    }
    const uint64_t size = dataStream->size();
    if (size < 4) {
        ZELK_LOG_ERROR("Error anim file: %s, length: %u", getName().c_str(), unsigned(size));
        return false;
    }
    std::vector<uint8_t> bytes(size);
    dataStream->seek(0);
    bytes.resize(dataStream->read(bytes.data(), size));
    return parseMeshBytes(bytes.data(), bytes.size(), skinned);
}

bool Mesh::parseMeshBytes(const uint8_t* data, uint64_t size, bool skinned)
{
    if (size < 4) {
        ZELK_LOG_ERROR("Error anim file: %s, length: %u", getName().c_str(), unsigned(size));
        return false;
    }
    ByteCursor in(data, size, getName());
    version = in.i32("version");
    if (version <= 0)
        return false;
    if (version == 1) {
        parseVersion1(in, skinned);
    } else {
        boundingBox.reset();
        const int32_t count = in.i32("subMeshCount");
        in.skip(kHeaderReserved, "reserved");
        for (int32_t i = 0; i < count; ++i)
            parseSubMeshRecord(in, skinned);
    }
    refreshSize();
    return true;
}

std::string Mesh::readTextureName(ByteCursor& in, uint32_t length, const char* field)
{
    return resolveFileTextureName(in.string(length, field));
}

std::string Mesh::resolveFileTextureName(const std::string& fileName) const
{
    if (getName().find('/') == std::string::npos)
        return fileName;
    if (!pathPrefixes.empty())
        return resolveTexturePath(fileName);
    return version == 1 ? std::string(PathUtil::GetFileDirPath(String(getName().c_str())).c_str()) + fileName
                        : fileName;
}

void Mesh::parseVersion1(ByteCursor& in, bool skinned)
{
    auto sub = std::make_unique<SubMesh>(this);
    const uint32_t length = in.u32("textureNameLength");
    // A long name is cut, not refused: the field's length still tells where the next one starts.
    std::string texture = in.string(std::min(length, kMaxNameLength), "textureName");
    if (length > kMaxNameLength)
        in.skip(length - kMaxNameLength, "textureName");
    texture.resize(std::min<size_t>(texture.size(), kMaxNameLength - 1));
    texture = texture.substr(0, std::strlen(texture.c_str()));
    sub->materialName = resolveFileTextureName(texture);
    diffuseNames.push_back(sub->materialName);
    Layout layout;
    layout.normal = in.u8("hasNormal") != 0;
    layout.colour = in.u8("hasColor") != 0;
    layout.skinned = skinned;
    in.skip(kVersion1Reserved, "reserved");
    sub->hasNormals = layout.normal;
    sub->hasColours = layout.colour;
    sub->vertexElements = layout.elements(false, false);
    sub->vertexStride = layout.fileStride();
    sub->vertexCount = in.u32("vertexCount");
    const uint8_t* vertices = in.take(sub->vertexCount, sub->vertexStride, "vertices");
    sub->vertexData.assign(vertices, vertices + uint64_t(sub->vertexCount) * sub->vertexStride);
    const uint32_t faces = in.u32("faceCount");
    const uint8_t* indices = in.take(faces, 6, "indices");
    checkIndices(in, indices, uint64_t(faces) * 3, sub->vertexCount);
    sub->indexStride = 2;
    sub->indexCount = faces * 3;
    sub->indexData.assign(indices, indices + uint64_t(faces) * 6);
    readBox(in, *sub);
    boundingBox = sub->localBox;
    subMeshes.push_back(std::move(sub));
}

void Mesh::parseSubMeshRecord(ByteCursor& in, bool skinned)
{
    // The sub-mesh is owned here until the record is complete; a failure frees it with its buffers.
    auto sub = std::make_unique<SubMesh>(this);
    const uint32_t nameLength = in.u32("nameLength");
    if (nameLength >= kMaxNameLength) {
        reportError(" mesh error! the path too long! path name: %s, smNameLen length: %d", getName().c_str(),
                    int(nameLength));
        in.fail("nameLength", "a name of " + std::to_string(nameLength) + " bytes");
    }
    sub->name = in.string(nameLength, "name");
    const uint32_t textureLength = in.u32("textureNameLength");
    if (textureLength >= kMaxNameLength) {
        reportError(" mesh error! the path too long! path name: %s, mtrlLen length: %d", getName().c_str(),
                    int(textureLength));
        in.fail("textureNameLength", "a name of " + std::to_string(textureLength) + " bytes");
    }
    const std::string texture = in.string(textureLength, "textureName");
    sub->materialName = texture.empty() ? texture : resolveFileTextureName(texture);
    diffuseNames.push_back(sub->materialName);
    if (version == 4) {
        // Every list keeps one entry per sub-mesh (empty for none), so an index names its sub-mesh.
        for (auto* list : {&normalNames, &kind3Names, &specularNames}) {
            const uint32_t length = in.u32("textureNameLength");
            if (length >= kMaxNameLength)
                in.fail("textureNameLength", "a name of " + std::to_string(length) + " bytes");
            const std::string name = in.string(length, "textureName");
            list->push_back(name.empty() ? name : resolveFileTextureName(name));
        }
    } else {
        deriveTextures(*sub, sub->materialName);
    }
    Layout layout;
    layout.normal = in.u8("hasNormal") != 0;
    layout.colour = in.u8("hasColor") != 0;
    layout.texCoord1 = in.u8("hasTexCoord1") != 0;
    layout.skinned = skinned;
    sub->flag4 = in.u8("flag4");
    sub->parameter = std::clamp<uint32_t>(in.u32("parameter"), 8, 512);
    in.skip(kReservedAfterFlags, "reserved");
    sub->hasNormals = layout.normal && !dropNormals;
    sub->hasColours = layout.colour;
    sub->hasTexCoord1 = layout.texCoord1;
    sub->vertexElements = layout.elements(halfPrecision, dropNormals);
    if (skinned && version >= 3) {
        const uint32_t bones = in.u32("boneCount");
        const uint8_t* palette = in.take(bones, 4, "bones");
        sub->boneList.resize(bones);
        if (bones)
            std::memcpy(sub->boneList.data(), palette, size_t(bones) * 4);
    }
    const uint32_t vertexCount = in.u32("vertexCount");
    const uint8_t* vertices = in.take(vertexCount, layout.fileStride(), "vertices");
    const uint32_t faces = in.u32("faceCount");
    const uint8_t* indices = in.take(faces, 6, "indices");
    checkIndices(in, indices, uint64_t(faces) * 3, vertexCount);
    buildSubMeshData(*sub, layout.fileStride(), strideOf(sub->vertexElements), 2, 2, vertexCount, vertices,
                     faces, indices, halfPrecision, dropNormals, skinned);
    readBox(in, *sub);
    if (boundingBox.isNull())
        boundingBox = sub->localBox;
    else
        boundingBox.merge(sub->localBox);
    subMeshes.push_back(std::move(sub));
}

void Mesh::deriveTextures(SubMesh& sub, const std::string& diffuse)
{
    struct Role
    {
        const char* suffix;
        std::vector<std::string>* list;
        Texture* SubMesh::*texture;
    };
    const Role roles[] = {{"_nor.png", &normalNames, &SubMesh::normalMap},
                          {"_spe.png", &specularNames, &SubMesh::specularMap},
                          {"_emi.png", &emissiveNames, &SubMesh::emissiveMap}};
    const size_t dot = diffuse.find('.');
    const std::string base = dot == std::string::npos ? std::string() : diffuse.substr(0, dot);
    for (const Role& role : roles) {
        const std::string name = base.empty() ? std::string() : base + role.suffix;
        if (name.empty() || !fileExists(name)) {
            role.list->push_back(std::string());
            continue;
        }
        role.list->push_back(pathPrefixes.empty() ? name : resolveTexturePath(name));
        TextureManager* textures = TextureManager::Instance();
        Texture* texture =
            textures ? textures->createTexture(role.list->back(), kDerivedTextureUsage) : nullptr;
        if (!texture)
            continue;
        if (role.texture == &SubMesh::emissiveMap) {
            // The emissive slot is outside the sub-mesh's texture units: it holds the reference the
            // texture manager gave.
            if (sub.emissiveMap)
                textures->releaseTexture(sub.emissiveMap);
            sub.emissiveMap = texture;
        } else {
            sub.setTexture(role.texture == &SubMesh::normalMap ? TK_NORMAL : TK_SPECULAR, texture);
            textures->releaseTexture(texture);
        }
    }
}

bool Mesh::buildSubMeshData(SubMesh& sub, uint32_t fileStride, uint32_t memoryStride, uint32_t,
                            uint32_t indexSize, uint32_t vertexCount, const uint8_t* vertexBytes,
                            uint32_t faceCount, const uint8_t* indexBytes, bool half, bool noNormals,
                            bool skinned)
{
    const bool lodAllowed = lodEnabled && !skinned && !noNormals;
    const uint64_t vertexBytesTotal = uint64_t(memoryStride) * vertexCount;
    const uint64_t indexBytesTotal = uint64_t(indexSize) * 3 * faceCount;
    if (vertexBytesTotal >= kMaxBufferBytes || indexBytesTotal >= kMaxBufferBytes)
        throw ByteCursorError(getName() + ": a sub-mesh buffer of 1 GiB or more");
    sub.vertexStride = memoryStride;
    sub.vertexCount = vertexCount;
    sub.vertexData.assign(vertexBytesTotal, 0);
    sub.indexStride = indexSize;
    sub.indexCount = faceCount * 3;
    // The file keeps the normal even where the memory layout drops it: its stride tells.
    const uint32_t withoutNormal =
        12 + (sub.hasColours ? 4 : 0) + 8 + (sub.hasTexCoord1 ? 8 : 0) + (skinned ? 16 : 0);
    const bool hadNormal = fileStride >= withoutNormal + 12;
    for (uint32_t v = 0; v < vertexCount; ++v) {
        const uint8_t* in = vertexBytes + uint64_t(v) * fileStride;
        uint8_t* out = sub.vertexData.data() + uint64_t(v) * memoryStride;
        if (!half) {
            if (!noNormals) {
                std::memcpy(out, in, fileStride);
                continue;
            }
            std::memcpy(out, in, 12);
            const uint32_t skipped = hadNormal ? 12 : 0;
            std::memcpy(out + 12, in + 12 + skipped, fileStride - 12 - skipped);
            continue;
        }
        auto halves = [&](int n) {
            for (int k = 0; k < n; ++k) {
                float f;
                std::memcpy(&f, in, 4);
                const uint16_t h = SubMesh::floatToHalf(f);
                std::memcpy(out, &h, 2);
                in += 4;
                out += 2;
            }
        };
        auto copy = [&](uint32_t n) {
            std::memcpy(out, in, n);
            in += n;
            out += n;
        };
        halves(3);
        if (hadNormal) {
            if (noNormals)
                in += 12;
            else
                halves(3);
        }
        if (sub.hasColours)
            copy(4);
        halves(2);
        if (sub.hasTexCoord1)
            halves(2);
        if (skinned)
            copy(16);
    }
    sub.indexData.assign(indexBytes, indexBytes + indexBytesTotal);
    if (vertexCount > kLodMinVertices && lodAllowed) {
        const uint32_t targetVertices = std::max(uint32_t(float(vertexCount) * 0.7f), 32u);
        const uint32_t targetTriangles = std::max(uint32_t(float(faceCount) * 0.7f), 32u);
        if (targetVertices < vertexCount && targetTriangles < faceCount) {
            delete sub.next;
            sub.next = new SubMesh(this);
            SubMesh& lod = *sub.next;
            lod.name = sub.name;
            lod.materialName = sub.materialName;
            lod.vertexElements = sub.vertexElements;
            lod.hasNormals = sub.hasNormals;
            lod.hasColours = sub.hasColours;
            lod.hasTexCoord1 = sub.hasTexCoord1;
            lod.flag4 = sub.flag4;
            lod.parameter = sub.parameter;
            lod.localBox = sub.localBox;
            buildLodSubMesh(sub, lod, vertexBytes, fileStride, targetTriangles);
        }
    }
    return true;
}

} // namespace ZELK
