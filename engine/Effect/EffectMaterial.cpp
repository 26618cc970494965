#include "Effect/EffectMaterial.h"

#include <cstring>
#include <utility>

#include "Effect/EffectStream.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"

namespace ZELK {

using namespace Property;

namespace {
constexpr uint32_t kEffectTextureUsage = 36;

// Rectangle text is left, top, right, bottom; the fields are left, right, top, bottom.
PropertyDef makeRect(const char* name, bool listed, float* (*field)(IElement&))
{
    PropertyDef def{name, PT_RECT,
                    [field](const IElement& e) {
                        const float* r = field(const_cast<IElement&>(e));
                        const float ordered[4] = {r[0], r[2], r[1], r[3]};
                        return PropertyText::fromFloats(ordered, 4);
                    },
                    [field](IElement& e, const String& text) {
                        float v[4] = {0, 0, 0, 0};
                        if (!PropertyText::toFloats(text, v, 4))
                            std::memset(v, 0, sizeof v);
                        float* r = field(e);
                        r[0] = v[0];
                        r[2] = v[1];
                        r[1] = v[2];
                        r[3] = v[3];
                    }};
    def.listed = listed;
    return def;
}

void releaseTexture(Texture*& texture)
{
    if (!texture)
        return;
    if (TextureManager* manager = TextureManager::Instance())
        manager->releaseResource(texture, true);
    texture = nullptr;
}

Texture* createTexture(const String& name)
{
    TextureManager* manager = TextureManager::Instance();
    return manager ? manager->createTexture(std::string(name.c_str()), kEffectTextureUsage) : nullptr;
}
} // namespace

EffectMaterial::~EffectMaterial()
{
    releaseTextures();
}

void EffectMaterial::appendPropertyTables(std::vector<const PropertyTable*>& tables) const
{
    static const PropertyTable table = {
        {"e_material_alphamode", PT_BLEND_MODE,
         [](const IElement& e) -> String {
             const uint32_t mode = self<EffectMaterial>(e).mAlphaMode;
             return mode == 0 ? "alpha_lightting" : (mode == 1 ? "high_lightting" : "");
         },
         [](IElement& e, const String& text) {
             self<EffectMaterial>(e).mAlphaMode = text == "high_lightting";
         }},
        makeString("e_material_texture", PT_TEXTURE, ZELK_FIELD(EffectMaterial, mTextureName)),
        makeRect("e_material_uvvalue", true, [](IElement& e) { return self<EffectMaterial>(e).mUVValue; }),
        makeBool("e_material_flipu", PT_BOOL, ZELK_FIELD(EffectMaterial, mFlipU)),
        makeBool("e_material_flipv", PT_BOOL, ZELK_FIELD(EffectMaterial, mFlipV)),
        makeBool("e_material_uvswap", PT_BOOL, ZELK_FIELD(EffectMaterial, mSwapUV)),
        makeBool("e_material_use_bloom", PT_BOOL, ZELK_FIELD(EffectMaterial, mUseBloom)),
        makeBool("e_material_is_sky", PT_BOOL, ZELK_FIELD(EffectMaterial, mIsSky)),
        makeFloat("e_material_uspeed", PT_FLOAT, ZELK_FIELD(EffectMaterial, mUSpeed)),
        makeFloat("e_material_vspeed", PT_FLOAT, ZELK_FIELD(EffectMaterial, mVSpeed)),
        makeBool("distortion_enable", PT_BOOL, ZELK_FIELD(EffectMaterial, mDistortionEnable)),
        makeString("distortion_texture", PT_TEXTURE, ZELK_FIELD(EffectMaterial, mDistortionTextureName)),
        makeFloat("distortion_alpha_threshold", PT_FLOAT,
                  ZELK_FIELD(EffectMaterial, mDistortionAlphaThreshold)),
        makeFloat("distortion_tc_offsetu", PT_FLOAT, ZELK_FIELD(EffectMaterial, mDistortionOffsetU)),
        makeFloat("distortion_tc_offsetv", PT_FLOAT, ZELK_FIELD(EffectMaterial, mDistortionOffsetV)),
        makeFloat("distortion_tc_sacleu", PT_FLOAT, ZELK_FIELD(EffectMaterial, mDistortionScaleU)),
        makeFloat("distortion_saclev", PT_FLOAT, ZELK_FIELD(EffectMaterial, mDistortionScaleV)),
        makeFloat("distortion_time_factor", PT_FLOAT, ZELK_FIELD(EffectMaterial, mDistortionTimeFactor)),
        makeBool("distortion_only", PT_BOOL, ZELK_FIELD(EffectMaterial, mDistortionOnly)),
        makeRect("distortion_uvvalue", false,
                 [](IElement& e) { return self<EffectMaterial>(e).mDistortionUVValue; }),
    };
    tables.push_back(&table);
}

void EffectMaterial::copyAttributesTo(EffectMaterial* target) const
{
    target->mAlphaMode = mAlphaMode;
    if (target != this)
        target->mTextureName = mTextureName;
    std::memcpy(target->mUVValue, mUVValue, sizeof mUVValue);
    target->mFlipU = mFlipU;
    target->mFlipV = mFlipV;
    target->mSwapUV = mSwapUV;
    target->mUseBloom = mUseBloom;
    target->mIsSky = mIsSky;
    target->mUSpeed = mUSpeed;
    target->mVSpeed = mVSpeed;
    target->mDistortionEnable = mDistortionEnable;
    if (!mDistortionEnable)
        return;
    target->mDistortionTextureName = mDistortionTextureName;
    std::memcpy(target->mDistortionUVValue, mDistortionUVValue, sizeof mDistortionUVValue);
    target->mDistortionAlphaThreshold = mDistortionAlphaThreshold;
    target->mDistortionOffsetU = mDistortionOffsetU;
    target->mDistortionOffsetV = mDistortionOffsetV;
    target->mDistortionScaleU = mDistortionScaleU;
    target->mDistortionScaleV = mDistortionScaleV;
    target->mDistortionTimeFactor = mDistortionTimeFactor;
    target->mDistortionOnly = mDistortionOnly;
}

bool EffectMaterial::importData(EffectReader& in, uint32_t version, const int32_t& layerType)
{
    mAlphaMode = in.u32("material alpha mode");
    mTextureName = in.name("material texture");
    // The file order is left, top, right, bottom.
    const float uv[4] = {in.f32("material uv"), in.f32("material uv"), in.f32("material uv"),
                         in.f32("material uv")};
    mUVValue[UV_LEFT] = uv[0];
    mUVValue[UV_TOP] = uv[1];
    mUVValue[UV_RIGHT] = uv[2];
    mUVValue[UV_BOTTOM] = uv[3];
    mFlipU = in.boolean("material flip u");
    mFlipV = in.boolean("material flip v");
    mSwapUV = in.boolean("material swap uv");
    mUSpeed = in.f32("material u speed");
    mVSpeed = in.f32("material v speed");
    // Older paraboloid layers stored scroll speeds that were never used.
    if (layerType == 5 && version < 0x10007)
        mUSpeed = mVSpeed = 0;
    mDistortionEnable = in.boolean("material distortion");
    if (mDistortionEnable) {
        mDistortionTextureName = in.name("material distortion texture");
        const float d[4] = {in.f32("distortion uv"), in.f32("distortion uv"), in.f32("distortion uv"),
                            in.f32("distortion uv")};
        mDistortionUVValue[UV_LEFT] = d[0];
        mDistortionUVValue[UV_TOP] = d[1];
        mDistortionUVValue[UV_RIGHT] = d[2];
        mDistortionUVValue[UV_BOTTOM] = d[3];
        mDistortionAlphaThreshold = in.f32("distortion alpha threshold");
        mDistortionOffsetU = in.f32("distortion offset u");
        mDistortionOffsetV = in.f32("distortion offset v");
        mDistortionScaleU = in.f32("distortion scale u");
        mDistortionScaleV = in.f32("distortion scale v");
        mDistortionTimeFactor = in.f32("distortion time factor");
        mDistortionOnly = in.boolean("distortion only");
    }
    if (version >= 0x10002)
        mUseBloom = in.boolean("material bloom");
    if (version >= 0x10005)
        mIsSky = in.boolean("material sky");
    return true;
}

void EffectMaterial::exportData(EffectWriter& out, uint32_t version) const
{
    out.u32(mAlphaMode);
    out.name(mTextureName);
    const float uv[4] = {mUVValue[UV_LEFT], mUVValue[UV_TOP], mUVValue[UV_RIGHT], mUVValue[UV_BOTTOM]};
    out.floats(uv, 4);
    out.boolean(mFlipU);
    out.boolean(mFlipV);
    out.boolean(mSwapUV);
    out.f32(mUSpeed);
    out.f32(mVSpeed);
    out.boolean(mDistortionEnable);
    if (mDistortionEnable) {
        out.name(mDistortionTextureName);
        const float d[4] = {mDistortionUVValue[UV_LEFT], mDistortionUVValue[UV_TOP],
                            mDistortionUVValue[UV_RIGHT], mDistortionUVValue[UV_BOTTOM]};
        out.floats(d, 4);
        out.f32(mDistortionAlphaThreshold);
        out.f32(mDistortionOffsetU);
        out.f32(mDistortionOffsetV);
        out.f32(mDistortionScaleU);
        out.f32(mDistortionScaleV);
        out.f32(mDistortionTimeFactor);
        out.boolean(mDistortionOnly);
    }
    if (version >= 0x10002)
        out.boolean(mUseBloom);
    if (version >= 0x10005)
        out.boolean(mIsSky);
}

void EffectMaterial::createTextures()
{
    if (!mTexture)
        mTexture = createTexture(mTextureName);
    if (mDistortionEnable && !mDistortionTexture && !mDistortionTextureName.empty())
        mDistortionTexture = createTexture(mDistortionTextureName);
}

// Without a texture manager (a headless engine) there is nothing to prepare or load.
bool EffectMaterial::prepareTextures()
{
    if (!TextureManager::Instance())
        return true;
    bool ok = mTexture && mTexture->prepare();
    if (mDistortionEnable && mDistortionTexture)
        ok = mDistortionTexture->prepare() && ok;
    return ok;
}

bool EffectMaterial::isTexturePrepared() const
{
    if (!TextureManager::Instance())
        return true;
    return mTexture && mTexture->getLoadState() >= Resource::LOADSTATE_PREPARED &&
           mTexture->getLoadState() <= Resource::LOADSTATE_LOADED;
}

bool EffectMaterial::loadTextures()
{
    if (TextureManager::Instance()) {
        if (!mTexture || !mTexture->load())
            return false;
        if (mDistortionEnable && mDistortionTexture && !mDistortionTexture->load())
            return false;
    }
    std::memcpy(mCurrentUV, mUVValue, sizeof mUVValue);
    if (mFlipU)
        std::swap(mCurrentUV[UV_LEFT], mCurrentUV[UV_RIGHT]);
    if (mFlipV)
        std::swap(mCurrentUV[UV_TOP], mCurrentUV[UV_BOTTOM]);
    applyScroll();
    return true;
}

void EffectMaterial::releaseTextures()
{
    releaseTexture(mTexture);
    releaseTexture(mDistortionTexture);
}

void EffectMaterial::applyScroll()
{
    const float seconds = static_cast<float>(mScrollTime) * 0.001f;
    if (mUSpeed != 0.0f) {
        const float offset = seconds * mUSpeed;
        mCurrentUV[UV_LEFT] = mUVValue[UV_LEFT] + offset;
        mCurrentUV[UV_RIGHT] = mUVValue[UV_RIGHT] + offset;
    }
    if (mVSpeed != 0.0f) {
        const float offset = seconds * mVSpeed;
        mCurrentUV[UV_TOP] = mUVValue[UV_TOP] + offset;
        mCurrentUV[UV_BOTTOM] = mUVValue[UV_BOTTOM] + offset;
    }
}

void EffectMaterial::updateUV(int32_t elapsedMs)
{
    mScrollTime += elapsedMs;
    applyScroll();
}

} // namespace ZELK
