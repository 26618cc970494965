#include "Scene/PrimitiveRenderable.h"

#include "Image/PixelFormat.h"
#include "Model/Mesh.h"
#include "Object/Root.h"
#include "Render/GPUBuffer.h"
#include "Render/Material.h"
#include "Render/RenderInput.h"
#include "Render/RenderQueue.h"
#include "Render/Renderer.h"
#include "Render/ShaderProgramManager.h"
#include "Scene/CameraMain.h"
#include "Scene/PrimitiveShapes.h"
#include "Scene/SceneManager.h"

namespace ZELK {

namespace {

const float kMainLightColour[4] = {1, 1, 1, 1};
const int32_t kTextureUnit0 = 0;

bool arrowKind(int32_t kind)
{
    return kind == PrimitiveRenderable::PK_FORCE || kind == PrimitiveRenderable::PK_TORQUE;
}

} // namespace

PartPrimitiveRenderer::PartPrimitiveRenderer(PrimitiveRenderable* owner)
    : mesh(new Mesh("PartPrimitiveRenderer")), owner(owner)
{
}

PartPrimitiveRenderer::~PartPrimitiveRenderer()
{
    delete mesh;
}

void PartPrimitiveRenderer::render()
{
    owner->render(Renderer::getSingletonPtr());
}

Material* PartPrimitiveRenderer::getMaterial()
{
    Material* material = owner->getMaterial();
    if (material)
        material->addRef();
    return material;
}

PrimitiveRenderable::PrimitiveRenderable() : renderer(this) {}

PrimitiveRenderable::~PrimitiveRenderable()
{
    releaseBuffers();
    renderInput = nullptr;
}

bool PrimitiveRenderable::initMaterial(int32_t primitiveKind)
{
    kind = primitiveKind;
    Material* material = new Material("PrimitiveRenderable");
    DepthStencilDesc depth;
    if (arrowKind(kind))
        depth.depthEnable = depth.writeDepth = false;
    else
        textured = kind >= PK_SPRING && kind <= PK_ROPE;
    if (ShaderProgramManager* programs = ShaderProgramManager::getSingletonPtr())
        material->setProgram(programs->getShaderProgram(textured ? "PrimitiveTexture" : "Primitive"));
    material->updateSortKey();
    std::vector<RenderInput::VertexElement> elements{{VS_POSITION, PF_RGB32_FLOAT},
                                                     {VS_NORMAL, PF_RGB32_FLOAT}};
    if (textured) {
        elements.push_back({VS_TEXCOORD, PF_RG32_FLOAT});
        material->activeTexture(0, kTexture);
    }
    RasterizerDesc raster;
    raster.polygonMode = RasterizerDesc::PM_FILL;
    raster.shadeModel = RasterizerDesc::SM_GOURAND;
    raster.cullMode = RasterizerDesc::CULL_BACK;
    raster.frontFaceCCW = true;
    raster.depthBias = raster.depthBiasFactor = 0.0f;
    raster.lineWidth = 1.0f;
    raster.depthClipEnable = true;
    raster.scissorEnable = raster.multisampleEnable = false;
    material->setRasterizerState(raster);
    material->setDepthState(depth);
    setMaterial(material);
    if (Renderer* device = Renderer::getSingletonPtr())
        mRenderInput.reset(device->createRenderInput(elements, material->getProgram()));
    renderInput = mRenderInput.get();
    return true;
}

void PrimitiveRenderable::bindBuffers()
{
    if (!mRenderInput)
        return;
    mRenderInput->setVertexBuffer(nullptr, 0);
    mRenderInput->setVertexBuffer(vertexBuffer, textured ? 32 : 24, indexBuffer, 0);
    mRenderInput->vertexCount = vertexCount;
}

void PrimitiveRenderable::releaseBuffers()
{
    if (mRenderInput)
        mRenderInput->setVertexBuffer(nullptr, 0);
    delete vertexBuffer;
    delete indexBuffer;
    vertexBuffer = indexBuffer = nullptr;
}

void PrimitiveRenderable::adoptBuffers(GPUBuffer* vertices, GPUBuffer* indices)
{
    releaseBuffers();
    vertexBuffer = vertices;
    indexBuffer = indices;
    bindBuffers();
}

void PrimitiveRenderable::setDepthTest(bool on)
{
    DepthStencilDesc depth;
    depth.depthEnable = on;
    if (Material* material = getMaterial())
        material->setDepthState(depth);
}

void PrimitiveRenderable::setWorldMatrix(const Matrix4& m)
{
    worldMatrix = m;
    Material* material = getMaterial();
    SceneManager* scene = SceneManager::Instance();
    CameraMain* camera = scene ? scene->getMainCamera() : nullptr;
    if (!material || !camera)
        return;
    // Every value is lent, not copied: the parameters follow the camera and the light as they move.
    material->beginShaderParams(textured ? 9 : 8);
    material->addShaderParam("matWorld", SPT_MAT4, &worldMatrix, 1, 0);
    material->addShaderParam("matView", SPT_MAT4, &camera->getViewMatrix(), 1, 0);
    material->addShaderParam("matProj", SPT_MAT4, &camera->getProjectionMatrix(), 1, 0);
    material->addShaderParam("scale", SPT_FLOAT, &scale, 1, 0);
    material->addShaderParam("mainLightDir", SPT_VEC3, &scene->getLights().getMainLightDir(), 1, 0);
    material->addShaderParam("mainLightColor", SPT_VEC4, kMainLightColour, 1, 0);
    material->addShaderParam("viewPos", SPT_VEC3, Camera::getActivePosition(), 1, 0);
    material->addShaderParam("objectColor", SPT_VEC3, &objectColor, 1, 0);
    if (textured)
        material->addShaderParam("texSampler", SPT_SAMPLER, &kTextureUnit0, 1, 0);
}

PrimitiveRenderable* createPrimitive(PrimitiveShapeState& state, int32_t kind)
{
    auto* renderable = new PrimitiveRenderable();
    if (!renderable->initMaterial(kind) || !renderable->renderInput) {
        delete renderable;
        return nullptr;
    }
    if (SceneManager* scene = SceneManager::Instance())
        renderable->renderQueue = scene->findRenderQueueByName(arrowKind(kind) ? "Edge" : "Scene");
    if (arrowKind(kind)) {
        renderable->objectColor = Vector3(1, 1, 1);
        renderable->releaseBuffers();
        buildArrow(state, renderable, kind);
    } else if (kind == PrimitiveRenderable::PK_SPHERE) {
        buildSphere(state, renderable);
    }
    return renderable;
}

void place(PrimitiveShapeState&, PrimitiveRenderable* renderable, const Vector3& position,
           const Vector3& direction)
{
    if (!renderable || !renderable->vertexBuffer)
        return;
    Vector3 d = direction;
    if (renderable->kind == PrimitiveRenderable::PK_ROPE)
        d = Vector3(direction.x, 0, direction.z);
    d.normalize();
    Matrix4 m;
    m.fromQuaternion(Quaternion::rotationBetween(Vector3(0, 0, 1), d));
    m.m[3][0] = position.x;
    m.m[3][1] = position.y;
    m.m[3][2] = position.z;
    renderable->setWorldMatrix(m);
    Root* root = Root::getSingletonPtr();
    SceneManager* scene = SceneManager::Instance();
    if (root && root->render.cameraListRender && scene && scene->getMainCamera())
        scene->getMainCamera()->addToObjectList(&renderable->renderer, "Default");
    else
        renderable->addToRenderQueue();
}

void setPrimitiveScale(PrimitiveShapeState&, PrimitiveRenderable* renderable, float scale)
{
    if (renderable)
        renderable->scale = scale;
}

} // namespace ZELK
