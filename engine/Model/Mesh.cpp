#include "Model/Mesh.h"

#include <cstring>

#include <meshoptimizer.h>

#include "Image/PixelFormat.h"
#include "Log/ErrorReport.h"
#include "Log/Log.h"
#include "Model/MeshMerge.h"
#include "Model/SubMesh.h"
#include "Object/Root.h"
#include "Render/RenderInput.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Resource/DataStream.h"
#include "Resource/FileResourceManager.h"
#include "Util/ByteCursor.h"

namespace ZELK {

namespace {

// Reads floats one after another.
struct Reader
{
    const uint8_t* at;
    void floats(float* out, int n)
    {
        std::memcpy(out, at, size_t(n) * 4);
        at += n * 4;
    }
    void bytes(uint8_t* out, int n)
    {
        std::memcpy(out, at, size_t(n));
        at += n;
    }
};

// Writes floats, or half floats, one after another.
struct Writer
{
    uint8_t* at;
    bool half;
    void floats(const float* in, int n)
    {
        for (int i = 0; i < n; ++i) {
            if (half) {
                const uint16_t h = SubMesh::floatToHalf(in[i]);
                std::memcpy(at, &h, 2);
                at += 2;
            } else {
                std::memcpy(at, &in[i], 4);
                at += 4;
            }
        }
    }
    void bytes(const void* in, size_t n)
    {
        std::memcpy(at, in, n);
        at += n;
    }
};

bool hasSecondTexCoords(const SubMesh& sub)
{
    return sub.hasVertexElement(VS_TEXCOORD1);
}

// Bytes one vertex of the format takes; a stride smaller than that is refused.
size_t vertexBytesNeeded(const SubMesh& format, bool texCoords, bool normals, bool skinned, size_t floatSize)
{
    return floatSize * (3 + (normals && format.hasNormals ? 3 : 0) + (texCoords ? 2 : 0) +
                        (hasSecondTexCoords(format) ? 2 : 0)) +
           (format.hasColours ? 4 : 0) + (skinned ? 16 : 0);
}

} // namespace

Mesh::Mesh(const std::string& name, uint32_t kind) : Resource(name, kind)
{
    setStatType(kStatType);
    refreshSize();
}

Mesh::~Mesh()
{
    unloadImpl();
    dataStream.reset();
}

std::string Mesh::firstOf(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        if (!name.empty())
            return name;
    return std::string();
}

std::string Mesh::getTextureName(size_t index, int32_t kind) const
{
    const std::vector<std::string>* lists[] = {&diffuseNames, nullptr, &normalNames, &kind3Names,
                                               &specularNames};
    if (kind < 0 || kind > TK_SPECULAR)
        return std::string();
    if (kind != TK_SECOND)
        return index < lists[kind]->size() ? (*lists[kind])[index] : std::string();
    if (index >= diffuseNames.size())
        return std::string();
    const std::string& diffuse = diffuseNames[index];
    const size_t dot = diffuse.rfind('.');
    if (dot == std::string::npos)
        return diffuse;
    std::string second = diffuse.substr(0, dot) + "_s" + diffuse.substr(dot);
    if (useAmbientOcclusion && !ambientOcclusionCoords.empty())
        second = ambientOcclusionTexture;
    FileResourceManager* files = FileResourceManager::Instance();
    if (!files || !files->isResourceExist(String(second.c_str()), true)) {
        Root* root = Root::getSingletonPtr();
        Texture* blank = root ? root->getBlankTexture() : nullptr;
        return blank ? blank->getName() : std::string("blank.png");
    }
    return second;
}

bool Mesh::collectTextureNames(std::set<std::string>& names) const
{
    for (const auto* list : {&diffuseNames, &normalNames, &kind3Names, &specularNames})
        for (const std::string& name : *list)
            if (!name.empty())
                names.insert(name);
    return true;
}

uint32_t Mesh::getVertexCount() const
{
    uint32_t count = 0;
    for (const auto& sub : subMeshes)
        count += sub->vertexCount;
    return count;
}

uint32_t Mesh::getTriangleCount() const
{
    uint32_t count = 0;
    for (const auto& sub : subMeshes)
        count += sub->indexCount / 3;
    return count;
}

void Mesh::setAmbientOcclusion(bool use, const std::string& textureName, std::vector<Vector2> coords)
{
    useAmbientOcclusion = use;
    ambientOcclusionTexture = textureName;
    ambientOcclusionCoords = std::move(coords);
}

std::string Mesh::resolveTexturePath(const std::string& fileName) const
{
    std::string base;
    for (const auto& entry : pathPrefixes)
        if (!entry.second.empty())
            base = entry.second;
    if (base.empty())
        return std::string();
    if (base.back() != '/' && base.back() != '\\')
        base += '/';
    return base + fileName;
}

void Mesh::addVertexElement(uint32_t element, const std::vector<uint8_t>& perVertex)
{
    if (!layoutEditable)
        return;
    for (auto& sub : subMeshes)
        sub->addVertexElement(element, perVertex);
    refreshSize();
}

void Mesh::removeVertexElement(uint16_t semantic)
{
    if (!layoutEditable)
        return;
    for (auto& sub : subMeshes)
        sub->removeVertexElement(semantic);
    refreshSize();
}

bool Mesh::prepareImplInternal(bool skinned)
{
    std::lock_guard<std::mutex> lock(prepareLock);
    FileResourceManager* files = FileResourceManager::Instance();
    dataStream.reset(files ? files->openResource(String(getName().c_str())) : nullptr);
    if (!dataStream || dataStream->size() < 4) {
        dataStream.reset();
        download(getName());
        return false;
    }
    try {
        parseMtl();
        return parseMeshStream(skinned);
    } catch (const ByteCursorError& error) {
        unloadImpl();
        ZELK_LOG_ERROR("%s", error.what());
        reportError("Mesh::prepareImplInteral parseMesh failed %s", getName().c_str());
        ZELK_LOG_ERROR("Mesh::prepareImplInteral parseMesh failed %s", getName().c_str());
        static std::once_flag reported;
        std::call_once(reported, [this] {
            reportErrorWithResource(getName().c_str(), "mesh parseError");
            ZELK_LOG_ERROR("mesh parseError %s", getName().c_str());
        });
        return false;
    }
}

void Mesh::unprepareImpl()
{
    refreshSize();
    dataStream.reset();
}

bool Mesh::loadSubMesh(SubMesh& sub)
{
    sub.createGPUBuffers();
    if (!sub.vertexBuffer || !sub.indexBuffer)
        return false;
    if (sub.next)
        sub.next->createGPUBuffers();
    Root* root = Root::getSingletonPtr();
    if (Texture* blank = root ? root->getBlankTexture() : nullptr) {
        sub.setTexture(0, blank);
        if (secondUnitBlank)
            sub.setTexture(1, blank);
    }
    return true;
}

bool Mesh::loadImpl()
{
    for (auto& sub : subMeshes)
        if (!loadSubMesh(*sub))
            return false;
    if (useAmbientOcclusion && !ambientOcclusionCoords.empty()) {
        std::vector<uint8_t> coords(ambientOcclusionCoords.size() * 8);
        for (size_t i = 0; i < ambientOcclusionCoords.size(); ++i) {
            std::memcpy(&coords[i * 8], &ambientOcclusionCoords[i].x, 4);
            std::memcpy(&coords[i * 8 + 4], &ambientOcclusionCoords[i].y, 4);
        }
        addVertexElement(SubMesh::element(VS_TEXCOORD1, PF_RG32_FLOAT), coords);
    }
    refreshSize();
    return true;
}

void Mesh::unloadImpl()
{
    // The emissive slot is outside the sub-mesh's texture units, which release themselves.
    if (TextureManager* textures = TextureManager::Instance())
        for (auto& sub : subMeshes)
            if (sub->emissiveMap)
                textures->releaseTexture(sub->emissiveMap);
    subMeshes.clear();
    for (auto* list : {&diffuseNames, &normalNames, &kind3Names, &specularNames, &emissiveNames})
        list->clear();
    refreshSize();
}

uint64_t Mesh::calculateSize() const
{
    uint64_t size = 0;
    for (const auto& sub : subMeshes)
        size += uint64_t(sub->vertexStride) * sub->vertexCount + uint64_t(sub->indexStride) * sub->indexCount;
    return size;
}

uint64_t Mesh::getTotalSize() const
{
    uint64_t size = sizeof(Mesh);
    for (const auto& sub : subMeshes)
        size += sub->getMemorySize();
    return size;
}

SubMesh* Mesh::createCsgSubMesh(const std::vector<Vector3>& positions, const std::vector<Vector3>& normals,
                                const std::vector<Vector2>& texCoords, const std::string& textureName,
                                const std::vector<Vector2>& texCoords1)
{
    auto sub = std::make_unique<SubMesh>(this);
    sub->name = "form_csg";
    diffuseNames.push_back(textureName.empty() ? "empty.png" : textureName);
    sub->parameter = 32;
    sub->hasNormals = true;
    sub->hasTexCoord1 = !positions.empty() && texCoords1.size() == positions.size();
    sub->vertexElements = {SubMesh::element(VS_POSITION, PF_RGB32_FLOAT),
                           SubMesh::element(VS_NORMAL, PF_RGB32_FLOAT),
                           SubMesh::element(VS_TEXCOORD, PF_RG32_FLOAT)};
    if (sub->hasTexCoord1)
        sub->vertexElements.push_back(SubMesh::element(VS_TEXCOORD1, PF_RG32_FLOAT));
    // Indices are 16 bits: a run-time sub-mesh holds at most 65,536 vertices.
    const uint32_t count = uint32_t(std::min<size_t>(positions.size(), 65536));
    sub->vertexStride = sub->hasTexCoord1 ? 40 : 32;
    sub->vertexCount = count;
    sub->vertexData.assign(size_t(count) * sub->vertexStride, 0);
    for (uint32_t i = 0; i < count; ++i) {
        Writer w{sub->vertexData.data() + size_t(i) * sub->vertexStride, false};
        w.floats(&positions[i].x, 3);
        if (i < normals.size())
            w.floats(&normals[i].x, 3);
        else
            w.at += 12;
        if (i < texCoords.size())
            w.floats(&texCoords[i].x, 2);
        else
            w.at += 8;
        if (sub->hasTexCoord1)
            w.floats(&texCoords1[i].x, 2);
        boundingBox.merge(positions[i]);
    }
    sub->indexStride = 2;
    sub->indexCount = count / 3 * 3;
    sub->indexData.resize(size_t(sub->indexCount) * 2);
    for (uint32_t i = 0; i < sub->indexCount; ++i) {
        const uint16_t index = uint16_t(i);
        std::memcpy(&sub->indexData[size_t(i) * 2], &index, 2);
    }
    subMeshes.push_back(std::move(sub));
    loadSubMesh(*subMeshes.back());
    mSize = calculateSize();
    setLoadState(LOADSTATE_LOADED);
    refreshSize();
    return subMeshes.back().get();
}

void Mesh::buildLodSubMesh(const SubMesh& source, SubMesh& lod, const uint8_t* fileVertices,
                           uint32_t fileStride, uint32_t targetTriangles)
{
    std::vector<float> positions(size_t(source.vertexCount) * 3);
    for (uint32_t v = 0; v < source.vertexCount; ++v)
        std::memcpy(&positions[size_t(v) * 3], fileVertices + size_t(v) * fileStride, 12);
    std::vector<uint32_t> indices(source.indexCount);
    for (uint32_t i = 0; i < source.indexCount; ++i) {
        uint16_t index;
        std::memcpy(&index, &source.indexData[size_t(i) * source.indexStride], 2);
        indices[i] = index;
    }
    std::vector<uint32_t> reduced(indices.size());
    reduced.resize(meshopt_simplify(reduced.data(), indices.data(), indices.size(), positions.data(),
                                    source.vertexCount, 12, size_t(targetTriangles) * 3, 0.05f, 0, nullptr));
    // Keep only the vertices the reduced triangles use, in first-use order.
    std::vector<uint32_t> remap(source.vertexCount, UINT32_MAX);
    uint32_t used = 0;
    for (uint32_t& index : reduced) {
        if (remap[index] == UINT32_MAX)
            remap[index] = used++;
        index = remap[index];
    }
    lod.vertexStride = source.vertexStride;
    lod.vertexCount = used;
    lod.vertexData.assign(size_t(used) * source.vertexStride, 0);
    for (uint32_t v = 0; v < source.vertexCount; ++v)
        if (remap[v] != UINT32_MAX)
            std::memcpy(&lod.vertexData[size_t(remap[v]) * source.vertexStride],
                        &source.vertexData[size_t(v) * source.vertexStride], source.vertexStride);
    lod.indexStride = 2;
    lod.indexCount = uint32_t(reduced.size());
    lod.indexData.resize(reduced.size() * 2);
    for (size_t i = 0; i < reduced.size(); ++i) {
        const uint16_t index = uint16_t(reduced[i]);
        std::memcpy(&lod.indexData[i * 2], &index, 2);
    }
}

bool Mesh::buildMergeData(MergeLists& lists, uint32_t, uint32_t, const SubMesh& format, uint32_t stride,
                          uint32_t indexSize, uint32_t vertexCount, const uint8_t* vertexBytes,
                          uint32_t triangleCount, const uint8_t* indexBytes, bool dropNormals, bool skinned)
{
    if (vertexBytesNeeded(format, hasTexCoords, true, skinned, 4) > stride || indexSize < 2)
        return false;
    for (uint32_t i = 0; i < vertexCount; ++i) {
        Reader r{vertexBytes + size_t(i) * stride};
        MergeVertex v;
        r.floats(v.position, 3);
        if (format.hasNormals) {
            if (!dropNormals)
                std::memcpy(v.normal, r.at, 12);
            r.at += 12;
        }
        if (format.hasColours)
            r.bytes(v.colour, 4);
        if (hasTexCoords)
            r.floats(v.texCoord, 2);
        if (hasSecondTexCoords(format))
            r.floats(v.texCoord2, 2);
        if (skinned) {
            r.bytes(v.boneIndices, 4);
            r.floats(v.boneWeights, 3);
        }
        lists.vertices.push_back(v);
    }
    for (uint32_t t = 0; t < triangleCount; ++t) {
        MergeTriangle triangle;
        for (int k = 0; k < 3; ++k) {
            uint16_t index;
            std::memcpy(&index, indexBytes + (size_t(t) * 3 + size_t(k)) * indexSize, 2);
            triangle.v[k] = index;
        }
        lists.triangles.push_back(triangle);
    }
    Root* root = Root::getSingletonPtr();
    lists.merge(root && root->render.mergeCmpNormal ? MergeLists::WithNormals
                                                    : MergeLists::ByPositionAndTexCoords);
    return true;
}

bool Mesh::writeMergedSubMesh(const SubMesh& source, SubMesh& target, const MergeLists& lists, bool halfFloat,
                              bool dropNormals, bool skinned)
{
    if (vertexBytesNeeded(source, hasTexCoords, !dropNormals, skinned, halfFloat ? 2 : 4) >
            source.vertexStride ||
        source.indexStride < 2)
        return false;
    target.vertexStride = source.vertexStride;
    target.vertexCount = uint32_t(lists.vertices.size());
    target.vertexData.assign(size_t(target.vertexStride) * target.vertexCount, 0);
    target.indexStride = source.indexStride;
    target.indexCount = uint32_t(lists.triangles.size() * 3);
    target.indexData.assign(size_t(target.indexStride) * target.indexCount, 0);
    for (size_t i = 0; i < lists.vertices.size(); ++i) {
        const MergeVertex& v = lists.vertices[i];
        Writer w{target.vertexData.data() + i * target.vertexStride, halfFloat};
        w.floats(v.position, 3);
        if (source.hasNormals && !dropNormals)
            w.floats(v.normal, 3);
        if (source.hasColours)
            w.bytes(v.colour, 4);
        if (hasTexCoords)
            w.floats(v.texCoord, 2);
        if (hasSecondTexCoords(source))
            w.floats(v.texCoord2, 2);
        if (skinned) {
            w.bytes(v.boneIndices, 4);
            w.bytes(v.boneWeights, 12);
        }
    }
    uint8_t* out = target.indexData.data();
    for (const MergeTriangle& t : lists.triangles)
        for (uint32_t index : t.v) {
            const uint16_t value = uint16_t(index);
            std::memcpy(out, &value, 2);
            out += target.indexStride;
        }
    return true;
}

} // namespace ZELK
