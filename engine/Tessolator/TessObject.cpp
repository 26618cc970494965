#include "Tessolator/TessObject.h"

#include <algorithm>

#include "Image/PixelFormat.h"
#include "Render/GPUBuffer.h"
#include "Render/Material.h"
#include "Render/Renderer.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Scene/Camera.h"
#include "Scene/SceneManager.h"
#include "Scene/SceneNode.h"
#include "Tessolator/TessManager.h"
#include "Util/Buffer.h"

namespace ZELK {

namespace {

constexpr uint32_t kQuadGrowth = 128;
const int32_t kUnits[] = {0, 1};

Matrix4& skyViewProj()
{
    static Matrix4 matrix;
    return matrix;
}

const Matrix4& identity()
{
    static const Matrix4 matrix;
    return matrix;
}

// The first point of an empty box sets both corners.
void extend(Box& box, const Vector3& p)
{
    if (box.isNull()) {
        box = Box(p, p);
        return;
    }
    Vector3 lo = box.getMinimum(), hi = box.getMaximum();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    box = Box(lo, hi);
}

} // namespace

TessObject::TessObject(const std::string& name, TessManager* manager, Kind kind)
    : name(name), mKind(kind), manager(manager)
{
}

TessObject::~TessObject()
{
    clearGeometry();
    if (mMaterial)
        mMaterial->release();
}

void TessObject::setSkyViewProj(const Matrix4& matrix)
{
    skyViewProj() = matrix;
}

Material* TessObject::makeMaterial(const char* materialName, const char* programName, size_t params)
{
    Material* material = new Material(materialName);
    material->addRef();
    material->setShaderProgram(programName, false);
    material->beginShaderParams(params);
    material->addShaderParam("matWorld", SPT_MAT4, &identity(), 1, 0);
    return material;
}

void TessObject::createMaterial(const char* materialName, const char* programName, size_t params)
{
    mMaterial = makeMaterial(materialName, programName, params);
    program = mMaterial->getProgram();
}

void TessObject::writeVector(float* out, const Vector3& v)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

void TessObject::writeCorners(float* quad, uint32_t wordsPerVertex, const Vector3& p0, const Vector3& p1,
                              const Vector3& p2, const Vector3& p3)
{
    const Vector3* corners[] = {&p0, &p1, &p2, &p3};
    for (uint32_t i = 0; i < 4; ++i)
        writeVector(quad + wordsPerVertex * i, *corners[i]);
}

const Matrix4& TessObject::identityMatrix()
{
    return identity();
}

void TessObject::changeSampler(Material* material, uint32_t unit, void (*change)(SamplerState::SamplerDesc&))
{
    SamplerState::SamplerDesc desc;
    if (auto sampler = material->getSamplerState(unit))
        desc = sampler->getDesc();
    change(desc);
    material->setSamplerState(unit, desc);
}

Texture* TessObject::loadTexture(const std::string& textureName)
{
    TextureManager* textures = TextureManager::Instance();
    Texture* texture = textures ? textures->createTexture(textureName, 36) : nullptr;
    if (texture) {
        texture->prepare();
        texture->load();
    }
    return texture;
}

void TessObject::releaseTexture(Texture*& texture)
{
    if (!texture)
        return;
    if (TextureManager* textures = TextureManager::Instance())
        textures->releaseTexture(texture);
    texture = nullptr;
}

void TessObject::initialize()
{
    initMaterial();
    applyRenderStates();
}

void TessObject::applyRenderStates()
{
    if (!mMaterial || !mMaterial->getBlendState())
        return;
    BlendDesc b = mMaterial->getBlendState()->getDesc();
    b.blendEnable = true;
    switch (blendMode) {
    case 1:
        b.srcBlend = b.srcAlphaBlend = BlendDesc::BF_SRC_ALPHA;
        b.dstBlend = b.dstAlphaBlend = BlendDesc::BF_ONE;
        break;
    case 2:
        b.srcBlend = b.srcAlphaBlend = BlendDesc::BF_INV_DST_COLOR;
        b.dstBlend = b.dstAlphaBlend = BlendDesc::BF_ONE;
        break;
    case 3:
        b.srcBlend = b.srcAlphaBlend = BlendDesc::BF_ONE;
        b.dstBlend = b.dstAlphaBlend = BlendDesc::BF_ZERO;
        break;
    default:
        b.blendEnable = alphaBlend;
        b.srcBlend = b.srcAlphaBlend = alphaBlend ? BlendDesc::BF_SRC_ALPHA : BlendDesc::BF_ONE;
        b.dstBlend = b.dstAlphaBlend = !alphaBlend     ? BlendDesc::BF_ZERO
                                       : additiveBlend ? BlendDesc::BF_ONE
                                                       : BlendDesc::BF_INV_SRC_ALPHA;
        break;
    }
    b.colorWriteMask = colorWriteOff ? 0 : CMASK_ALL;
    mMaterial->setBlendState(b);

    DepthStencilDesc d = mMaterial->getDepthState()->getDesc();
    d.depthEnable = depthTest;
    if (depthTest)
        d.depthFunc = RenderState::CF_LESS_EQUAL;
    d.writeDepth = depthWrite;
    mMaterial->setDepthState(d);

    RasterizerDesc r = mMaterial->getRasterizerState()->getDesc();
    r.cullMode = twoSided ? RasterizerDesc::CULL_NONE : RasterizerDesc::CULL_BACK;
    mMaterial->setRasterizerState(r);
}

void TessObject::setAlphaBlend(bool on)
{
    alphaBlend = on;
    applyRenderStates();
}

void TessObject::setDepthTest(bool on)
{
    depthTest = on;
    applyRenderStates();
}

void TessObject::setDepthWrite(bool on)
{
    depthWrite = on;
    applyRenderStates();
}

void TessObject::setSceneNode(SceneNode* node)
{
    sceneNode = node;
    if (mMaterial)
        mMaterial->modifyShaderParam("matWorld", SPT_MAT4, node ? &node->getWorldMatrix() : &identity(), 1,
                                     0);
}

bool TessObject::isDrawable() const
{
    return sceneNode && sceneNode->isVisible() && renderInput && mMaterial;
}

void TessObject::render()
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer || !isDrawable())
        return;
    sceneNode->getWorldMatrix();
    if (mMaterial->active())
        renderer->render(renderInput, true, false);
}

Material* TessObject::getMaterial()
{
    if (mMaterial)
        mMaterial->addRef();
    return mMaterial;
}

void TessObject::beginPolygon()
{
    clearGeometry();
    setupVertexStride();
    quadCapacity = kQuadGrowth;
    vertices.assign(size_t(quadCapacity) * vertexStride, 0.0f);
    bounds.reset();
}

void TessObject::addQuad(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3)
{
    if (quadCount == quadCapacity) {
        quadCapacity += kQuadGrowth;
        vertices.resize(size_t(quadCapacity) * vertexStride, 0.0f);
    }
    setQuadPositions(p0, p1, p2, p3);
    for (const Vector3* p : {&p0, &p1, &p2, &p3})
        extend(bounds, *p);
    ++quadCount;
}

void TessObject::clearGeometry()
{
    std::vector<float>().swap(vertices);
    delete renderInput;
    renderInput = nullptr;
    delete vertexBuffer;
    vertexBuffer = nullptr;
    quadCount = 0;
    vertexStride = 0;
    bounds.reset();
}

void TessObject::uploadQuads(const std::vector<RenderInput::VertexElement>& layout, bool allowLines)
{
    Renderer* renderer = Renderer::getSingletonPtr();
    const bool lines = allowLines && lineMode;
    if (renderer && program && quadCount > 0) {
        Buffer data(quadCount * vertexStride * 4u, vertices.data(), false);
        delete vertexBuffer;
        vertexBuffer = renderer->createVertexBuffer(1, data);
        delete renderInput;
        renderInput = renderer->createRenderInput(layout, program);
        if (renderInput) {
            renderInput->setVertexBuffer(vertexBuffer, vertexStride,
                                         lines ? manager->getLineIndexBuffer()
                                               : manager->getQuadIndexBuffer(),
                                         quadCount * (lines ? 8u : 6u));
            renderInput->vertexCount = 4 * quadCount;
            renderInput->topology = lines ? PT_LINE_LIST : PT_TRIANGLE_LIST;
        }
    }
    std::vector<float>().swap(vertices);
}

// --- sky -------------------------------------------------------------------------------------

void TessObject_Sky::setQuadPositions(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                      const Vector3& p3)
{
    writeCorners(quadWords(quadCount), 3, p0, p1, p2, p3);
}

void TessObject_Sky::endPolygon()
{
    uploadQuads({{VS_POSITION, PF_RGB32_FLOAT}}, false);
}

void TessObject_Sky::initMaterial()
{
    createMaterial("MaterialTessSky", "Tess_Sky", 4);
    mMaterial->addShaderParam("matWVP", SPT_MAT4, &Camera::getActiveViewProjection(), 1, 0);
    mMaterial->addShaderParam("ambient", SPT_VEC4, ambient, 1, 0);
    mMaterial->addShaderParam("fogParam", SPT_VEC4, SceneManager::liveValues().fogParams, 3, 0);
}

TessObject_Skybox::TessObject_Skybox(const std::string& name, TessManager* manager)
    : TessObject_Sky(name, manager)
{
    mKind = Skybox;
    depthTest = true;
    depthWrite = true;
}

void TessObject_Skybox::initMaterial()
{
    createMaterial("MaterialSkybox", "Tess_Skybox", 6);
    mMaterial->addShaderParam("matRotate", SPT_MAT4, &rotation, 1, 0);
    mMaterial->addShaderParam("matWVP", SPT_MAT4, &skyViewProj(), 1, 0);
    mMaterial->addShaderParam("texSamplerA", SPT_SAMPLER, &kUnits[0], 1, 0);
    mMaterial->addShaderParam("texSamplerB", SPT_SAMPLER, &kUnits[1], 1, 0);
    mMaterial->addShaderParam("transition", SPT_FLOAT, &transition, 1, 0);
    mMaterial->addShaderParam("brightness", SPT_VEC4, brightness, 1, 0);
}

void TessObject_Skybox::updateSkyState()
{
    SceneManager* scene = SceneManager::Instance();
    if (!scene)
        return;
    const SceneSky& sky = scene->getSky();
    rotation = sky.getSkyRotation();
    rotation.inverse();
    transition = sky.getSkyBlend();
    const Color& c = sky.getEffectiveSkyColor();
    brightness[0] = c.r;
    brightness[1] = c.g;
    brightness[2] = c.b;
    brightness[3] = c.a;
}

void TessObject_Skybox::render()
{
    Renderer* renderer = Renderer::getSingletonPtr();
    SceneManager* scene = SceneManager::Instance();
    if (!renderer || !scene || !isDrawable())
        return;
    // Nothing is drawn until the first sky texture is there.
    Texture* first = scene->getSky().getFromSkyTexture();
    if (!first || !first->isReady())
        return;
    Texture* second = scene->getSky().getToSkyTexture();
    mMaterial->setTexture(0, first);
    if (second)
        mMaterial->setTexture(1, second);
    if (mMaterial->active())
        renderer->render(renderInput, true, false);
    mMaterial->clearTexture(0);
    mMaterial->clearTexture(1);
}

// --- sun -------------------------------------------------------------------------------------

TessObject_Sun::TessObject_Sun(const std::string& name, TessManager* manager, Kind kind)
    : TessObject(name, manager, kind)
{
    alphaBlend = true;
    additiveBlend = true;
}

TessObject_Sun::~TessObject_Sun()
{
    releaseTexture(texture);
}

void TessObject_Sun::setQuadPositions(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                      const Vector3& p3)
{
    writeCorners(quadWords(quadCount), 5, p0, p1, p2, p3);
}

void TessObject_Sun::setQuadTexCoords(const float* t0, const float* t1, const float* t2, const float* t3)
{
    if (quadCount == 0)
        return;
    float* q = quadWords(quadCount - 1);
    const float* coords[] = {t0, t1, t2, t3};
    for (int i = 0; i < 4; ++i) {
        q[5 * i + 3] = coords[i][0];
        q[5 * i + 4] = coords[i][1];
    }
}

void TessObject_Sun::endPolygon()
{
    uploadQuads({{VS_POSITION, PF_RGB32_FLOAT}, {VS_TEXCOORD, PF_RG32_FLOAT}}, true);
}

void TessObject_Sun::initMaterial()
{
    // The poison circle's walls draw like the sun, under their own material name.
    createMaterial(mKind == PoisonCircle ? "MaterialPoisonCircle" : "MaterialTessSun", "Tess_Sun", 4);
    mMaterial->addShaderParam("matWVP", SPT_MAT4, &Camera::getActiveViewProjection(), 1, 0);
    mMaterial->addShaderParam("texSampler", SPT_SAMPLER, &kUnits[0], 1, 0);
    mMaterial->addShaderParam("ambient", SPT_VEC4, ambient, 1, 0);
}

void TessObject_Sun::setTexture(const std::string& textureName)
{
    if (!mMaterial)
        return;
    Texture* next = loadTexture(textureName);
    if (!next)
        return;
    releaseTexture(texture);
    texture = next;
    changeSampler(mMaterial, 0, [](SamplerState::SamplerDesc& desc) {
        desc.minFilter = desc.magFilter = desc.mipFilter = SamplerState::FO_POINT;
    });
    mMaterial->setTexture(0, texture);
}

} // namespace ZELK
