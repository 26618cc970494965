#include "UI/GUIRenderManager.h"

#include <algorithm>
#include <cmath>

#include "Image/PixelFormat.h"
#include "Log/Log.h"
#include "Render/GPUBuffer.h"
#include "Render/Material.h"
#include "Render/RenderInput.h"
#include "Render/Renderer.h"
#include "Render/Texture.h"
#include "Util/Buffer.h"

namespace ZELK {

namespace {

enum class Sampling
{
    Point,
    Linear
};

struct MaterialSpec
{
    int32_t code;
    const char* name;
    const char* program;
    bool cullNone;
    Sampling sampling;
    bool mask;
    BlendDesc::BlendFactor src, dst;
};

constexpr auto SA = BlendDesc::BF_SRC_ALPHA;
constexpr auto ISA = BlendDesc::BF_INV_SRC_ALPHA;

// The GUI materials by code; the programs are the GUI's own shaders of the shader definitions.
constexpr MaterialSpec kMaterials[] = {
    {0, "MaterialGuiCullNone", "UI", true, Sampling::Point, false, SA, ISA},
    {1, "MaterialGuiCullBack", "UI", false, Sampling::Point, false, SA, ISA},
    // The glyph atlas grows glyph by glyph and keeps one level: sampled linearly, not mipmapped
    // (a mipmapped sampler on a single-level texture samples black).
    {2, "MaterialFont", "Font", false, Sampling::Linear, false, SA, ISA},
    {3, "MaterialGuiMask", "UIMask", false, Sampling::Point, true, SA, ISA},
    {4, "MaterialGuiMaskCullNone", "UIMask", true, Sampling::Point, true, SA, ISA},
    {5, "MaterialGuiMaskCullNoneLineSample", "UIMask", true, Sampling::Linear, true, SA, ISA},
    {6, "MaterialGuiCullBackLineSample", "UI", false, Sampling::Linear, false, SA, ISA},
    {7, "MaterialGuiCullNoneLineSample", "UI", true, Sampling::Linear, false, SA, ISA},
    {8, "MaterialGuiCullNoneLineSampleStacking", "UIStack", true, Sampling::Linear, false, BlendDesc::BF_ZERO,
     BlendDesc::BF_SRC_COLOR},
    {9, "MaterialGuiCullNoneLineSampleFade", "UIFade", true, Sampling::Linear, false, BlendDesc::BF_DST_COLOR,
     BlendDesc::BF_ONE},
    {10, "MaterialGuiCullNoneLineSampleLightness", "UIGray", true, Sampling::Linear, false, SA,
     BlendDesc::BF_SRC_COLOR},
    {11, "MaterialGuiCullNoneLineSampleBlackMask", "UIBlackMask", true, Sampling::Linear, false, SA,
     BlendDesc::BF_SRC_COLOR},
    {10000, "MaterialGuiCullNoneGray", "UIDisable", true, Sampling::Point, false, SA, ISA},
    {10001, "MaterialGuiCullBackGray", "UIDisable", false, Sampling::Point, false, SA, ISA},
    {10003, "MaterialGuiMaskGray", "UIMaskDisable", false, Sampling::Point, true, SA, ISA},
    {10004, "MaterialGuiMaskCullNoneGray", "UIMaskDisable", true, Sampling::Point, true, SA, ISA},
    {10005, "MaterialGuiCullBackGraySample", "UIDisable", false, Sampling::Linear, false, SA, ISA},
    {10006, "MaterialGuiCullNoneGraySample", "UIDisable", true, Sampling::Linear, false, SA, ISA},
};

const int32_t kUnit0 = 0, kUnit1 = 1;

SamplerState::SamplerDesc samplerFor(Sampling s)
{
    SamplerState::SamplerDesc d;
    d.minFilter = d.magFilter = s == Sampling::Point ? SamplerState::FO_POINT : SamplerState::FO_LINEAR;
    d.mipFilter = SamplerState::FO_NONE;
    d.addrUMode = d.addrVMode = SamplerState::AM_CLAMP;
    return d;
}

bool sameDraw(const GUIRenderManager::BatchInfo& b, const Material* m, const Texture* t, const Texture* mask,
              bool task, bool triangles, const GUIRect& clip)
{
    // The clip rectangle is part of the key for every kind: the batch is scissored to it.
    return b.material == m && b.texture == t && b.maskTexture == mask && b.task == task &&
           b.triangles == triangles && b.clip == clip;
}

} // namespace

GUIRenderManager::GUIRenderManager(int32_t width, int32_t height) : screenWidth_(width), screenHeight_(height)
{
    updateCameras();
    if (Renderer::getSingletonPtr()) {
        initMaterials();
        initRenderInput();
    }
}

GUIRenderManager::~GUIRenderManager()
{
    delete renderInput_;
    delete vertexBuffer_;
    delete indexBuffer_;
    delete white_;
    for (auto& m : materials_)
        m.second->release();
}

void GUIRenderManager::SetScreenSize(int32_t width, int32_t height)
{
    screenWidth_ = width;
    screenHeight_ = height;
    updateCameras();
}

void GUIRenderManager::updateCameras()
{
    // A 60-degree perspective camera at (w/2, h/2, -d) looking along +z at the plane z = 0 of GUI
    // pixels, y down the screen. Rows apply to row vectors, translation in the last row.
    const float w = float(screenWidth_), h = float(screenHeight_ > 0 ? screenHeight_ : 1);
    const float d = h * 0.86460316f;
    const float nearClip = d - h * 0.5f, farClip = d + h * 0.5f;
    const float f = 1.0f / std::tan(1.0471976f * 0.5f);
    const float aspect = w > 0 ? w / h : 1.0f;
    const float a = (farClip + nearClip) / (farClip - nearClip),
                b = -2.0f * farClip * nearClip / (farClip - nearClip);
    std::fill(wvp_, wvp_ + 16, 0.0f);
    wvp_[0] = f / aspect;
    wvp_[5] = -f;
    wvp_[10] = a;
    wvp_[11] = 1.0f;
    wvp_[12] = -w * 0.5f * f / aspect;
    wvp_[13] = h * 0.5f * f;
    wvp_[14] = a * d + b;
    wvp_[15] = d;
}

void GUIRenderManager::initMaterials()
{
    Renderer* renderer = Renderer::getSingletonPtr();
    for (const MaterialSpec& spec : kMaterials) {
        Material* m = new Material(spec.name);
        m->addRef();
        if (!m->setShaderProgram(spec.program, false))
            ZELK_LOG_ERROR("GUI program %s is missing", spec.program);
        m->updateSortKey();
        BlendDesc blend;
        blend.blendEnable = true;
        blend.srcBlend = spec.src;
        blend.dstBlend = spec.dst;
        blend.srcAlphaBlend = BlendDesc::BF_INV_DST_ALPHA;
        blend.dstAlphaBlend = BlendDesc::BF_ONE;
        m->setBlendState(blend);
        DepthStencilDesc depth;
        depth.depthEnable = false;
        depth.writeDepth = false;
        m->setDepthState(depth);
        RasterizerDesc raster;
        if (spec.cullNone)
            raster.cullMode = RasterizerDesc::CULL_NONE;
        m->setRasterizerState(raster);
        m->setSamplerState(0, samplerFor(spec.sampling));
        if (spec.mask)
            m->setSamplerState(1, samplerFor(spec.sampling));
        m->beginShaderParams(spec.mask ? 3 : 2);
        m->addShaderParam("matWVP", SPT_MAT4, wvp_, 1, sizeof wvp_);
        m->addShaderParam("texSampler", SPT_SAMPLER, &kUnit0, 1, 0);
        if (spec.mask)
            m->addShaderParam("texMaskSampler", SPT_SAMPLER, &kUnit1, 1, 0);
        materials_[spec.code] = m;
    }
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    white_ = renderer->createTexture2D(PF_RGBA8_UNORM, 0, 1, 1, 1,
                                       Buffer(sizeof whitePixel, const_cast<uint8_t*>(whitePixel), false));
}

void GUIRenderManager::initRenderInput()
{
    Renderer* renderer = Renderer::getSingletonPtr();
    static const std::vector<RenderInput::VertexElement> layout = {{VS_POSITION, PF_RGB32_FLOAT},
                                                                   {VS_COLOR, PF_RGBA8_UNORM},
                                                                   {VS_TEXCOORD, PF_RG32_FLOAT},
                                                                   {VS_BRIGHTNESS, PF_RGBA8_UNORM}};
    std::vector<uint16_t> indices(kMaxIndices);
    for (uint32_t q = 0; q < kMaxIndices / 6; ++q) {
        const uint16_t b = uint16_t(q * 4);
        const uint16_t six[6] = {b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 3), uint16_t(b + 1)};
        std::copy(six, six + 6, indices.begin() + q * 6);
    }
    renderInput_ = renderer->createRenderInput(layout, GetMaterial(GMT_CullBack)->getProgram());
    Buffer empty(kMaxBatchVertices * sizeof(GUIVertexDeclaration));
    vertexBuffer_ = renderer->createVertexBuffer(6, empty);
    indexBuffer_ = renderer->createIndexBuffer(
        4, Buffer(uint32_t(indices.size() * sizeof(uint16_t)), indices.data(), false));
}

Material* GUIRenderManager::GetMaterial(int32_t code) const
{
    auto it = materials_.find(code);
    return it == materials_.end() ? nullptr : it->second;
}

uint32_t GUIRenderManager::PackColour(const Color& c)
{
    // One entry per thread: the widgets and a batching worker may pack at the same time.
    thread_local Color last(-1, -1, -1, -1);
    thread_local uint32_t lastPacked = 0;
    if (c.r == last.r && c.g == last.g && c.b == last.b && c.a == last.a)
        return lastPacked;
    auto byte = [](float v) -> uint32_t {
        if (v >= 1.0f)
            return 255;
        if (v <= 0.0f)
            return 0;
        return uint32_t(v * 255.0f + 0.5f);
    };
    last = c;
    lastPacked = byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
    return lastPacked;
}

bool GUIRenderManager::clipFor(const Vector3 corners[4], GUIRect& clip) const
{
    clip = GUIRect();
    if (!clipEnabled_)
        return true;
    GUIRect bounds(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
    for (int i = 1; i < 4; ++i) {
        bounds.left = std::min(bounds.left, corners[i].x);
        bounds.top = std::min(bounds.top, corners[i].y);
        bounds.right = std::max(bounds.right, corners[i].x);
        bounds.bottom = std::max(bounds.bottom, corners[i].y);
    }
    const GUIRect inside = bounds.intersect(clipRect_);
    if (inside.empty())
        return false;
    if (inside != bounds)
        clip = clipRect_;
    return true;
}

void GUIRenderManager::AddQuad(const Vector3 corners[4], const GUIRect& uv, const Color colours[4],
                               const Color brightness[4], Texture* texture, Texture* maskTexture,
                               Material* material)
{
    DrawInfo d;
    if (!material || !clipFor(corners, d.clip))
        return;
    std::copy(corners, corners + 4, d.corners);
    std::copy(colours, colours + 4, d.colours);
    std::copy(brightness, brightness + 4, d.brightness);
    d.uv = uv;
    d.texture = texture;
    d.maskTexture = maskTexture;
    d.material = material;
    frontList_.push_back(std::move(d));
}

void GUIRenderManager::AddTriangles(const Vector3 corners[4], std::vector<GUIVertexDeclaration>& vertices,
                                    Texture* texture, Texture* maskTexture, Material* material)
{
    DrawInfo d;
    if (material && !vertices.empty() && clipFor(corners, d.clip)) {
        std::copy(corners, corners + 4, d.corners);
        std::fill(d.colours, d.colours + 4, Color(1, 1, 1, 1));
        std::fill(d.brightness, d.brightness + 4, Color(1, 1, 1, 1));
        d.texture = texture;
        d.maskTexture = maskTexture;
        d.material = material;
        d.triangles = true;
        d.vertices = std::move(vertices);
        frontList_.push_back(std::move(d));
    }
    vertices.clear();
}

void GUIRenderManager::AddCustomRenderTask(const GUIRect& rect, Task task)
{
    if (!task)
        return;
    GUIRect r = clipTasksByWindow_ ? rect
                                   : GUIRect(0, 0, std::max(rect.width(), float(screenWidth_)),
                                             std::max(rect.height(), float(screenHeight_)));
    if (clipEnabled_) {
        r = r.intersect(clipRect_);
        if (r.empty())
            return;
    }
    DrawInfo d;
    d.clip = r;
    d.task = std::move(task);
    frontList_.push_back(std::move(d));
}

std::vector<GUIRenderManager::BatchInfo> GUIRenderManager::GenerateBatches() const
{
    std::vector<BatchInfo> batches;
    for (const DrawInfo& d : frontList_) {
        const bool task = bool(d.task);
        if (batches.empty() ||
            !sameDraw(batches.back(), d.material, d.texture, d.maskTexture, task, d.triangles, d.clip)) {
            BatchInfo b;
            b.task = task;
            b.triangles = d.triangles;
            b.material = d.material;
            b.texture = d.texture;
            b.maskTexture = d.maskTexture;
            b.clip = d.clip;
            batches.push_back(std::move(b));
        }
        BatchInfo& b = batches.back();
        if (task) {
            b.tasks.push_back(d.task);
            continue;
        }
        const size_t n = d.triangles ? d.vertices.size() : 4;
        if (b.vertices.size() + n > kMaxBatchVertices) {
            ZELK_LOG_ERROR("Too many vertices in a single GUI batch!");
            continue;
        }
        if (d.triangles) {
            b.vertices.insert(b.vertices.end(), d.vertices.begin(), d.vertices.end());
            continue;
        }
        auto vertex = [&](int corner, float u, float v, int colour) {
            const Vector3& p = d.corners[corner];
            b.vertices.push_back(
                {p.x, p.y, p.z, PackColour(d.colours[colour]), u, v, PackColour(d.brightness[colour])});
        };
        vertex(0, d.uv.left, d.uv.top, 0);
        vertex(1, d.uv.right, d.uv.bottom, 3);
        vertex(2, d.uv.left, d.uv.bottom, 2);
        vertex(3, d.uv.right, d.uv.top, 1);
    }
    return batches;
}

void GUIRenderManager::Render()
{
    const std::vector<BatchInfo> batches = GenerateBatches();
    stats_ = Stats();
    stats_.queued = uint32_t(frontList_.size());
    stats_.batches = uint32_t(batches.size());
    Renderer* renderer = Renderer::getSingletonPtr();
    if (renderer && renderInput_) {
        for (const BatchInfo& b : batches)
            drawBatch(b);
        renderer->disableScissor();
    }
    frontList_.clear();
}

void GUIRenderManager::drawBatch(const BatchInfo& b)
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!b.task && b.vertices.size() < (b.triangles ? 3u : 4u)) {
        ZELK_LOG_ERROR(
            "Impossible to run this line. isCustomRenderTask:%d, isCustomTriangles:%d, vertices size:%d", 0,
            int(b.triangles), int(b.vertices.size()));
        return;
    }
    if (b.clip.empty())
        renderer->disableScissor();
    else {
        renderer->setScissor(guiRound(b.clip.left), guiRound(b.clip.top), guiRound(b.clip.width()),
                             guiRound(b.clip.height()));
        ++stats_.scissoredBatches;
    }
    if (b.task) {
        for (const Task& t : b.tasks)
            t();
        renderer->disableScissor();
        return;
    }
    const uint32_t bytes = uint32_t(b.vertices.size() * sizeof(GUIVertexDeclaration));
    vertexBuffer_->updateSubData(0, bytes, b.vertices.data());
    if (b.triangles) {
        renderInput_->setVertexBuffer(vertexBuffer_, sizeof(GUIVertexDeclaration));
        renderInput_->topology = PT_TRIANGLE_LIST;
        renderInput_->vertexCount = uint32_t(b.vertices.size());
    } else {
        renderInput_->setVertexBuffer(vertexBuffer_, sizeof(GUIVertexDeclaration), indexBuffer_,
                                      std::min<uint32_t>(uint32_t(b.vertices.size() / 4 * 6), kMaxIndices));
        renderInput_->topology = PT_TRIANGLE_LIST;
    }
    b.material->setTexture(0, b.texture);
    if (b.maskTexture)
        b.material->setTexture(1, b.maskTexture);
    if (b.material->active()) {
        renderer->render(renderInput_, true, false);
        renderInput_->unbind();
        ++stats_.drawCalls;
    }
    // The materials are shared by every batch: they keep no texture past its draw, so image
    // sets and fonts may release theirs at any time.
    b.material->clearTexture(0);
    b.material->clearTexture(1);
}

} // namespace ZELK
