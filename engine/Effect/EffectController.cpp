#include "Effect/EffectController.h"

#include <cmath>
#include <cstring>

#include "Effect/EffectLayer.h"
#include "Effect/EffectLayerParticles.h"
#include "Effect/EffectParticle.h"
#include "Effect/EffectStream.h"
#include "Effect/EffectSystem.h"
#include "Effect/EffectVertex.h"
#include "Log/Log.h"
#include "Scene/SceneNode.h"
#include "Util/StringUtil.h"

// The controller code reports its failed checks at INFO and goes on with the next step.
#define EFFECT_PROCESS_ERROR(text)                                                                           \
    do {                                                                                                     \
        char zelkFunction[256];                                                                              \
        ZELK_LOG_INFO(                                                                                       \
            "LOG_PROCESS_ERROR(%s) at line %d in %s\n", text, __LINE__,                                      \
            ::ZELK::QualifiedFunctionName(__PRETTY_FUNCTION__, zelkFunction, sizeof zelkFunction));          \
    } while (0)

namespace ZELK {

using namespace Property;

void clampColor(float* color)
{
    for (int i = 0; i < 4; ++i) {
        if (color[i] > 1.0f)
            color[i] = 1.0f;
        if (!(color[i] >= 0.0f))
            color[i] = 0.0f;
    }
}

EffectController::EffectController(int32_t type, int32_t priority) : mType(type), mPriority(priority) {}

uint32_t EffectController::attributeSize(uint32_t type)
{
    switch (type) {
    case AT_BYTE:
        return 1;
    case AT_INT:
    case AT_UINT:
    case AT_FLOAT:
        return 4;
    case AT_WIDE:
        return 8;
    default:
        return 0;
    }
}

void EffectController::appendPropertyTables(std::vector<const PropertyTable*>& tables) const
{
    static const PropertyTable table = {
        makeInt("controller_begintime", PT_INT, ZELK_FIELD(EffectController, mBeginTime)),
        makeInt("controller_endtime", PT_INT, ZELK_FIELD(EffectController, mEndTime)),
    };
    tables.push_back(&table);
}

void EffectController::importData(EffectReader& in, uint32_t version)
{
    mBeginTime = in.i32("controller begin time");
    mEndTime = in.i32("controller end time");
    if (version >= 0x1000A)
        importAttributes(in);
    Vector<RecordField> fields;
    recordFields(fields, version);
    for (const RecordField& field : fields)
        in.bytes(field.data, field.size, "controller field");
}

void EffectController::importAttributes(EffectReader& in)
{
    const uint32_t count = in.u32("controller attribute count");
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t length = in.u32("controller attribute name");
        in.require(length, "controller attribute name");
        String name(length, '\0');
        in.bytes(name.data(), length, "controller attribute name");
        auto found = mAttributes.find(name);
        if (found == mAttributes.end()) {
            ZELK_LOG_ERROR("the '.effect' is newer than the runtime");
            return;
        }
        const uint32_t type = in.u32("controller attribute type");
        const uint32_t size = attributeSize(type);
        if (size == 0 || type != found->second.type) {
            EFFECT_PROCESS_ERROR("false");
            return;
        }
        if (!found->second.value) {
            EFFECT_PROCESS_ERROR("value.value");
            return;
        }
        in.bytes(found->second.value, size, "controller attribute value");
    }
}

void EffectController::exportData(EffectWriter& out, uint32_t version)
{
    out.i32(mBeginTime);
    out.i32(mEndTime);
    if (version >= 0x1000A) {
        out.u32(static_cast<uint32_t>(mAttributes.size()));
        for (const auto& [name, attribute] : mAttributes) {
            const uint32_t size = attributeSize(attribute.type);
            if (size == 0) {
                EFFECT_PROCESS_ERROR("false");
                break;
            }
            out.name(name);
            out.u32(attribute.type);
            out.bytes(attribute.value, size);
        }
    }
    Vector<RecordField> fields;
    recordFields(fields, version);
    for (const RecordField& field : fields)
        out.bytes(field.data, field.size);
}

void EffectController::copyAttributesTo(EffectController* destination) const
{
    destination->mBeginTime = mBeginTime;
    destination->mEndTime = mEndTime;
    for (auto& [name, attribute] : destination->mAttributes) {
        auto source = mAttributes.find(name);
        if (source == mAttributes.end() || source->second.type != attribute.type)
            return;
        const uint32_t size = attributeSize(attribute.type);
        if (size == 0) {
            EFFECT_PROCESS_ERROR("false");
            return;
        }
        std::memcpy(attribute.value, source->second.value, size);
    }
    // The kind's own fields, as its current record holds them.
    Vector<RecordField> from, to;
    const_cast<EffectController*>(this)->recordFields(from, kEffectVersionCurrent);
    destination->recordFields(to, kEffectVersionCurrent);
    if (from.size() != to.size())
        return;
    for (size_t i = 0; i < from.size(); ++i)
        std::memcpy(to[i].data, from[i].data, from[i].size);
}

void EffectController::controlLayer(int32_t t, EffectLayer* layer)
{
    if (!layer)
        return;
    layer->mTime = t;
    if (t > mBeginTime && !mStarted)
        mStarted = true;
    if (!mStarted)
        return;
    _controlLayer(mEndTime != -1 && t > mEndTime ? mEndTime : t, layer);
}

void EffectController::controlParticle(int32_t, EffectParticle* particle, EffectLayerParticles* layer,
                                       EffectSystem* system)
{
    if (!particle)
        return;
    const int32_t t = particle->mTime;
    if (t > mBeginTime && !particle->mControllersStarted) {
        particle->saveColourAndScale();
        particle->mControllersStarted = true;
    }
    if (!particle->mControllersStarted || t <= mBeginTime)
        return;
    _controlParticle(mEndTime != -1 && t > mEndTime ? mEndTime : t, particle, layer, system);
}

void EffectController::_controlLayer(int32_t t, EffectLayer* layer)
{
    apply(t, *layer);
}

void EffectController::_controlParticle(int32_t t, EffectParticle* particle, EffectLayerParticles*,
                                        EffectSystem*)
{
    apply(t, *particle);
}

void EffectController::reset(EffectParticle* record)
{
    if (!record)
        return;
    record->mTime = 0;
    record->saveOriginals();
    mStarted = false;
    record->mControllersStarted = false;
}

// ---------------------------------------------------------------------------------------------

void EffectTranslation::appendPropertyTables(std::vector<const PropertyTable*>& tables) const
{
    EffectController::appendPropertyTables(tables);
    static const PropertyTable table = {
        makeFloats("controller_ts_direction", PT_DIRECTION, 3, ZELK_FLOATS(EffectTranslation, mDirection)),
        makeFloat("controller_ts_speed", PT_FLOAT, ZELK_FIELD(EffectTranslation, mSpeed)),
        makeFloat("controller_ts_addspeed", PT_FLOAT, ZELK_FIELD(EffectTranslation, mAddSpeed)),
        makeFloat("controller_ts_addspeedsquare", PT_FLOAT, ZELK_FIELD(EffectTranslation, mAddSpeedSquare)),
        makeFloat("controller_ts_addspeedcube", PT_FLOAT, ZELK_FIELD(EffectTranslation, mAddSpeedCube)),
    };
    tables.push_back(&table);
}

void EffectTranslation::recordFields(Vector<RecordField>& fields, uint32_t version)
{
    fields.push_back({&mDirection, 12});
    fields.push_back({&mSpeed, 4});
    fields.push_back({&mAddSpeed, 4});
    if (version >= 0x10009) {
        fields.push_back({&mAddSpeedSquare, 4});
        fields.push_back({&mAddSpeedCube, 4});
    }
}

void EffectTranslation::reset(EffectParticle* record)
{
    EffectController::reset(record);
    mDirection.normalize();
}

void EffectTranslation::apply(int32_t t, EffectParticle& record)
{
    const float dt = static_cast<float>(t - mBeginTime);
    const float s = dt * 0.001f;
    const float q = dt * dt * 1.0000001e-6f;
    const float d = mSpeed * s + q * (mAddSpeed * 0.5f + mAddSpeedSquare * s + mAddSpeedCube * q);
    record.mPosition += mDirection * d;
}

void EffectRotationSelf::appendPropertyTables(std::vector<const PropertyTable*>& tables) const
{
    EffectController::appendPropertyTables(tables);
    static const PropertyTable table = {
        makeInt("controller_rs_speed", PT_INT, ZELK_FIELD(EffectRotationSelf, mSpeed)),
        makeInt("controller_rs_addspeed", PT_INT, ZELK_FIELD(EffectRotationSelf, mAddSpeed)),
    };
    tables.push_back(&table);
}

void EffectRotationSelf::recordFields(Vector<RecordField>& fields, uint32_t)
{
    fields.push_back({&mSpeed, 4});
    fields.push_back({&mAddSpeed, 4});
}

void EffectRotationSelf::apply(int32_t t, EffectParticle& record)
{
    const float s = seconds(t);
    record.mSelfRotation = (static_cast<float>(mAddSpeed) * 0.5f * s + static_cast<float>(mSpeed)) * s +
                           record.mOriginalSelfRotation;
}

void EffectRotationAxis::appendPropertyTables(std::vector<const PropertyTable*>& tables) const
{
    EffectController::appendPropertyTables(tables);
    static const PropertyTable table = {
        makeFloats("controller_ra_axispos", PT_POINT, 3, ZELK_FLOATS(EffectRotationAxis, mAxisPos)),
        makeFloats("controller_ra_axisdir", PT_DIRECTION, 3, ZELK_FLOATS(EffectRotationAxis, mAxisDir)),
        makeInt("controller_ra_speed", PT_INT, ZELK_FIELD(EffectRotationAxis, mSpeed)),
        makeInt("controller_ra_addspeed", PT_INT, ZELK_FIELD(EffectRotationAxis, mAddSpeed)),
    };
    tables.push_back(&table);
}

void EffectRotationAxis::recordFields(Vector<RecordField>& fields, uint32_t)
{
    fields.push_back({&mAxisPos, 12});
    fields.push_back({&mAxisDir, 12});
    fields.push_back({&mSpeed, 4});
    fields.push_back({&mAddSpeed, 4});
}

void EffectRotationAxis::apply(int32_t t, EffectParticle& record)
{
    const float s = seconds(t);
    const float angle = (static_cast<float>(mAddSpeed) * 0.5f * s + static_cast<float>(mSpeed)) * s;
    const float h = angle * 0.01745329f * 0.5f;
    const float sh = std::sin(h);
    const Quaternion q(std::cos(h), sh * mAxisDir.x, sh * mAxisDir.y, sh * mAxisDir.z);
    record.mPosition = q * (record.mPosition - mAxisPos) + mAxisPos;
    if (turnsOrientation())
        record.mOrientation = q * record.mOriginalOrientation;
}

void EffectRotationRevolution::appendPropertyTables(std::vector<const PropertyTable*>& tables) const
{
    EffectController::appendPropertyTables(tables);
    static const PropertyTable table = {
        makeFloats("controller_rr_axispos", PT_POINT, 3, ZELK_FLOATS(EffectRotationAxis, mAxisPos)),
        makeFloats("controller_rr_axisdir", PT_DIRECTION, 3, ZELK_FLOATS(EffectRotationAxis, mAxisDir)),
        makeInt("controller_rr_speed", PT_INT, ZELK_FIELD(EffectRotationAxis, mSpeed)),
        makeInt("controller_rr_addspeed", PT_INT, ZELK_FIELD(EffectRotationAxis, mAddSpeed)),
    };
    tables.push_back(&table);
}

void EffectOffcenter::appendPropertyTables(std::vector<const PropertyTable*>& tables) const
{
    EffectController::appendPropertyTables(tables);
    static const PropertyTable table = {
        makeFloats("controller_oc_center", PT_POINT, 3, ZELK_FLOATS(EffectOffcenter, mCenter)),
        makeFloat("controller_oc_speed", PT_FLOAT, ZELK_FIELD(EffectOffcenter, mSpeed)),
        makeFloat("controller_oc_addspeed", PT_FLOAT, ZELK_FIELD(EffectOffcenter, mAddSpeed)),
    };
    tables.push_back(&table);
}

void EffectOffcenter::recordFields(Vector<RecordField>& fields, uint32_t)
{
    fields.push_back({&mCenter, 12});
    fields.push_back({&mSpeed, 4});
    fields.push_back({&mAddSpeed, 4});
}

void EffectOffcenter::apply(int32_t t, EffectParticle& record)
{
    Vector3 v = record.mOriginalPosition - mCenter;
    v.normalize();
    const float s = seconds(t);
    record.mPosition += v * ((mAddSpeed * 0.5f * s + mSpeed) * s);
}

void EffectColorChange::appendPropertyTables(std::vector<const PropertyTable*>& tables) const
{
    EffectController::appendPropertyTables(tables);
    static const PropertyTable table = {
        makeInt("controller_cc_r", PT_INT, ZELK_FIELD(EffectColorChange, mRate[0])),
        makeInt("controller_cc_g", PT_INT, ZELK_FIELD(EffectColorChange, mRate[1])),
        makeInt("controller_cc_b", PT_INT, ZELK_FIELD(EffectColorChange, mRate[2])),
        makeInt("controller_cc_a", PT_INT, ZELK_FIELD(EffectColorChange, mRate[3])),
    };
    tables.push_back(&table);
}

void EffectColorChange::recordFields(Vector<RecordField>& fields, uint32_t)
{
    fields.push_back({mRate, 16});
}

void EffectColorChange::apply(int32_t t, EffectParticle& record)
{
    const float s = seconds(t);
    for (int c = 0; c < 4; ++c)
        record.mColor[c] = record.mOriginalColor[c] + static_cast<float>(mRate[c]) * s * 0.00390625f;
    clampColor(record.mColor);
}

void EffectScaleChange::appendPropertyTables(std::vector<const PropertyTable*>& tables) const
{
    EffectController::appendPropertyTables(tables);
    static const PropertyTable table = {
        makeFloat("controller_sc_scale", PT_FLOAT, ZELK_FIELD(EffectScaleChange, mScaleRate)),
        makeFloat("controller_sc_minscale", PT_FLOAT, ZELK_FIELD(EffectScaleChange, mMinScale)),
        makeFloat("controller_sc_maxscale", PT_FLOAT, ZELK_FIELD(EffectScaleChange, mMaxScale)),
    };
    tables.push_back(&table);
}

void EffectScaleChange::recordFields(Vector<RecordField>& fields, uint32_t)
{
    fields.push_back({&mScaleRate, 4});
    fields.push_back({&mMinScale, 4});
    fields.push_back({&mMaxScale, 4});
}

void EffectScaleChange::apply(int32_t t, EffectParticle& record)
{
    float v = seconds(t) * mScaleRate + record.mOriginalScale;
    if (v > mMaxScale)
        v = mMaxScale;
    if (!(v >= mMinScale))
        v = mMinScale;
    record.mScale = v;
}

void EffectScaleNoise::appendPropertyTables(std::vector<const PropertyTable*>& tables) const
{
    EffectController::appendPropertyTables(tables);
    static const PropertyTable table = {
        makeFloat("controller_sn_swing", PT_FLOAT, ZELK_FIELD(EffectScaleNoise, mSwing)),
        makeFloat("controller_sn_wavelen", PT_FLOAT, ZELK_FIELD(EffectScaleNoise, mWaveLen)),
    };
    tables.push_back(&table);
}

void EffectScaleNoise::recordFields(Vector<RecordField>& fields, uint32_t)
{
    fields.push_back({&mSwing, 4});
    fields.push_back({&mWaveLen, 4});
}

void EffectScaleNoise::apply(int32_t t, EffectParticle& record)
{
    // The time stays in milliseconds while the begin time is in seconds: stored effects rely on it.
    const float arg = static_cast<float>(t) - static_cast<float>(mBeginTime) * 0.001f;
    record.mScale = (std::sin(arg / mWaveLen) + 1.0f) * mSwing + record.mOriginalScale;
}

void EffectColorNoise::appendPropertyTables(std::vector<const PropertyTable*>& tables) const
{
    EffectController::appendPropertyTables(tables);
    static const PropertyTable table = {
        makeFloat("controller_cn_swing", PT_FLOAT, ZELK_FIELD(EffectColorNoise, mSwing)),
        makeFloat("controller_cn_wavelen", PT_FLOAT, ZELK_FIELD(EffectColorNoise, mWaveLen)),
        makeFloats("controller_cn_basecolor", PT_COLOR, 4, ZELK_FLOATS(EffectColorNoise, mBaseColor)),
    };
    tables.push_back(&table);
}

void EffectColorNoise::recordFields(Vector<RecordField>& fields, uint32_t)
{
    fields.push_back({&mSwing, 4});
    fields.push_back({&mWaveLen, 4});
    fields.push_back({mBaseColor, 16});
}

void EffectColorNoise::apply(int32_t t, EffectParticle& record)
{
    const float k = (std::sin(seconds(t) / mWaveLen) + 1.0f) / mSwing;
    for (int c = 0; c < 4; ++c)
        record.mColor[c] = mBaseColor[c] * k;
    clampColor(record.mColor);
}

// Ramps: segment i runs from E(i-1) to E(i); the set number is kept within 0..4 so the search never
// reads past the five end times.
namespace {
int32_t clampSetNum(int32_t n)
{
    return n < 0 ? 0 : (n > 4 ? 4 : n);
}

// The segment that t falls in (0..setNum), or -1 past the last end time.
int32_t findSegment(const int32_t* ends, int32_t setNum, int32_t t)
{
    for (int32_t i = 0; i <= setNum; ++i)
        if (t < ends[i])
            return i;
    return -1;
}

template <class Targets> void computeEnds(int32_t begin, const Targets& targets, int32_t* ends)
{
    ends[0] = begin;
    for (int i = 0; i < 4; ++i)
        ends[i + 1] = ends[i] + targets[i].time;
}

const float kBlackTransparent[4] = {0, 0, 0, 0};
const float kOpaqueBlack[4] = {0, 0, 0, 1};
} // namespace

EffectColorSet::EffectColorSet() : EffectController(ECT_COLOR_SET, 7) {}

void EffectColorSet::appendPropertyTables(std::vector<const PropertyTable*>& tables) const
{
    EffectController::appendPropertyTables(tables);
    static const PropertyTable table = [] {
        PropertyTable t = {
            makeFloats("controller_cs_begincolor", PT_COLOR, 4, ZELK_FLOATS(EffectColorSet, mBeginColor),
                       kOpaqueBlack),
            {"controller_cs_setNum", PT_INT,
             [](const IElement& e) { return PropertyText::fromInt(self<EffectColorSet>(e).mSetNum); },
             [](IElement& e, const String& text) {
                 self<EffectColorSet>(e).mSetNum = clampSetNum(StringUtil::ParseInt(text, 0));
             }},
        };
        static const char* const colors[] = {"controller_cs_targetcolor1", "controller_cs_targetcolor2",
                                             "controller_cs_targetcolor3", "controller_cs_targetcolor4"};
        static const char* const times[] = {"controller_cs_time1", "controller_cs_time2",
                                            "controller_cs_time3", "controller_cs_time4"};
        for (int k = 0; k < 4; ++k) {
            t.push_back(makeFloats(
                colors[k], PT_COLOR, 4,
                [k](IElement& e) -> float* { return static_cast<EffectColorSet&>(e).mTargets[k].color; },
                kOpaqueBlack));
            t.push_back(makeInt(times[k], PT_INT, [k](IElement& e) -> int32_t& {
                return static_cast<EffectColorSet&>(e).mTargets[k].time;
            }));
        }
        return t;
    }();
    tables.push_back(&table);
}

void EffectColorSet::recordFields(Vector<RecordField>& fields, uint32_t)
{
    fields.push_back({mBeginColor, 16});
    fields.push_back({&mSetNum, 4});
    for (Target& target : mTargets) {
        fields.push_back({target.color, 16});
        fields.push_back({&target.time, 4});
    }
}

void EffectColorSet::reset(EffectParticle* record)
{
    EffectController::reset(record);
    mSetNum = clampSetNum(mSetNum);
    computeEnds(mBeginTime, mTargets, mSegmentEnd);
    std::memcpy(mFinalColor, colorAt(mSetNum), sizeof mFinalColor);
}

void EffectColorSet::apply(int32_t t, EffectParticle& record)
{
    const int32_t segment = findSegment(mSegmentEnd, clampSetNum(mSetNum), t);
    if (segment < 0) {
        std::memcpy(record.mColor, mFinalColor, sizeof mFinalColor);
    } else if (segment == 0) {
        std::memcpy(record.mColor, kBlackTransparent, sizeof kBlackTransparent);
    } else {
        const float f = static_cast<float>(t - mSegmentEnd[segment - 1]) /
                        static_cast<float>(mSegmentEnd[segment] - mSegmentEnd[segment - 1]);
        const float* from = colorAt(segment - 1);
        const float* to = colorAt(segment);
        for (int c = 0; c < 4; ++c)
            record.mColor[c] = from[c] + (to[c] - from[c]) * f;
    }
}

EffectScaleSet::EffectScaleSet() : EffectController(ECT_SCALE_SET, 10) {}

void EffectScaleSet::appendPropertyTables(std::vector<const PropertyTable*>& tables) const
{
    EffectController::appendPropertyTables(tables);
    static const PropertyTable table = [] {
        PropertyTable t = {
            makeFloat("controller_ss_beginscale", PT_FLOAT, ZELK_FIELD(EffectScaleSet, mBeginScale)),
            {"controller_ss_setNum", PT_INT,
             [](const IElement& e) { return PropertyText::fromInt(self<EffectScaleSet>(e).mSetNum); },
             [](IElement& e, const String& text) {
                 self<EffectScaleSet>(e).mSetNum = clampSetNum(StringUtil::ParseInt(text, 0));
             }},
        };
        static const char* const scales[] = {"controller_ss_targetscale1", "controller_ss_targetscale2",
                                             "controller_ss_targetscale3", "controller_ss_targetscale4"};
        static const char* const times[] = {"controller_ss_time1", "controller_ss_time2",
                                            "controller_ss_time3", "controller_ss_time4"};
        for (int k = 0; k < 4; ++k) {
            t.push_back(makeFloat(scales[k], PT_FLOAT, [k](IElement& e) -> float& {
                return static_cast<EffectScaleSet&>(e).mTargets[k].scale;
            }));
            t.push_back(makeInt(times[k], PT_INT, [k](IElement& e) -> int32_t& {
                return static_cast<EffectScaleSet&>(e).mTargets[k].time;
            }));
        }
        return t;
    }();
    tables.push_back(&table);
}

void EffectScaleSet::recordFields(Vector<RecordField>& fields, uint32_t)
{
    fields.push_back({&mBeginScale, 4});
    fields.push_back({&mSetNum, 4});
    for (Target& target : mTargets) {
        fields.push_back({&target.scale, 4});
        fields.push_back({&target.time, 4});
    }
}

void EffectScaleSet::reset(EffectParticle* record)
{
    EffectController::reset(record);
    mSetNum = clampSetNum(mSetNum);
    computeEnds(mBeginTime, mTargets, mSegmentEnd);
    mFinalScale = scaleAt(mSetNum);
}

void EffectScaleSet::apply(int32_t t, EffectParticle& record)
{
    const int32_t segment = findSegment(mSegmentEnd, clampSetNum(mSetNum), t);
    if (segment < 0) {
        record.mScale = mFinalScale;
    } else if (segment == 0) {
        record.mScale = 0.0f;
    } else {
        const float f = static_cast<float>(t - mSegmentEnd[segment - 1]) /
                        static_cast<float>(mSegmentEnd[segment] - mSegmentEnd[segment - 1]);
        const float from = scaleAt(segment - 1);
        record.mScale = (from + (scaleAt(segment) - from) * f) * record.mOriginalScale;
    }
}

void EffectForce::appendPropertyTables(std::vector<const PropertyTable*>& tables) const
{
    EffectController::appendPropertyTables(tables);
    static const PropertyTable table = {
        {"controller_f_forcespace", PT_FORCE_SPACE, nullptr, nullptr},
        makeFloats("controller_f_force", PT_POINT, 3, ZELK_FLOATS(EffectForce, mForce)),
    };
    tables.push_back(&table);
}

bool EffectForce::getPropertyValue(const String& name, String& value)
{
    if (name != "controller_f_forcespace")
        return EffectController::getPropertyValue(name, value);
    if (mForceSpace == SPACE_LOCAL)
        value = "value_space_local";
    else if (mForceSpace == SPACE_GLOBAL)
        value = "value_space_global";
    return false;
}

bool EffectForce::setPropertyValue(const String& name, const String& value)
{
    if (name != "controller_f_forcespace")
        return EffectController::setPropertyValue(name, value);
    if (value == "value_space_local")
        mForceSpace = SPACE_LOCAL;
    else if (value == "value_space_global")
        mForceSpace = SPACE_GLOBAL;
    return false;
}

void EffectForce::recordFields(Vector<RecordField>& fields, uint32_t)
{
    fields.push_back({&mForceSpace, 4});
    fields.push_back({&mForce, 12});
}

float EffectForce::displacement(int32_t t) const
{
    const float dt = static_cast<float>(t - mBeginTime);
    return dt * 0.001f * dt * 0.0005f;
}

void EffectForce::_controlLayer(int32_t t, EffectLayer* layer)
{
    layer->mPosition += mForce * displacement(t);
}

void EffectForce::_controlParticle(int32_t t, EffectParticle* particle, EffectLayerParticles* layer,
                                   EffectSystem* system)
{
    if (!layer || !system)
        return;
    const SceneNode* node = system->getParentSceneNode();
    const Quaternion world = node ? node->getWorldOrientation() : Quaternion::IDENTITY;
    const Quaternion& local = layer->mOrientation;
    Quaternion r = Quaternion::IDENTITY;
    if (layer->isFollowParent() && mForceSpace == SPACE_GLOBAL)
        r = (world * local).inverse();
    else if (!layer->isFollowParent() && mForceSpace == SPACE_LOCAL)
        r = local * world;
    particle->mPosition += (r * mForce) * displacement(t);
}

EffectUVAni::EffectUVAni() : EffectController(ECT_UV_ANI, 13)
{
    mAttributes["tilesX"] = {AT_UINT, &mTilesX};
    mAttributes["tilesY"] = {AT_UINT, &mTilesY};
    mAttributes["fps"] = {AT_UINT, &mFps};
    mAttributes["startFrame"] = {AT_UINT, &mStartFrame};
}

void EffectUVAni::appendPropertyTables(std::vector<const PropertyTable*>& tables) const
{
    EffectController::appendPropertyTables(tables);
    static const PropertyTable table = {
        makeUInt("controller_uva_tilesx", PT_UINT, ZELK_FIELD(EffectUVAni, mTilesX)),
        makeUInt("controller_uva_tilesy", PT_UINT, ZELK_FIELD(EffectUVAni, mTilesY)),
        makeUInt("controller_uva_fps", PT_UINT, ZELK_FIELD(EffectUVAni, mFps)),
        makeUInt("controller_uva_startframe", PT_UINT, ZELK_FIELD(EffectUVAni, mStartFrame)),
    };
    tables.push_back(&table);
}

void EffectUVAni::_controlParticle(int32_t t, EffectParticle* particle, EffectLayerParticles*, EffectSystem*)
{
    if (mTilesX == 0 || mTilesY == 0)
        return;
    const int32_t frames = static_cast<int32_t>(seconds(t) * static_cast<float>(mFps));
    const uint32_t n = (static_cast<uint32_t>(frames) + mStartFrame) % (mTilesX * mTilesY);
    const uint32_t column = n % mTilesX;
    const uint32_t row = n / mTilesX;
    const float du = 1.0f / static_cast<float>(mTilesX);
    const float dv = 1.0f / static_cast<float>(mTilesY);
    particle->mUVRect[0] = static_cast<float>(column) * du;
    particle->mUVRect[1] = static_cast<float>(row) * dv;
    particle->mUVRect[2] = static_cast<float>(column + 1) * du;
    particle->mUVRect[3] = static_cast<float>(row + 1) * dv;
}

EffectParticleRenderer_Column::EffectParticleRenderer_Column()
    : EffectRendererController(ECT_RENDERER_COLUMN, 14)
{
    mAttributes["Segment"] = {AT_UINT, &mSegment};
    mAttributes["RadiusBottom"] = {AT_FLOAT, &mRadiusBottom};
    mAttributes["RadiusTop"] = {AT_FLOAT, &mRadiusTop};
    mAttributes["Height"] = {AT_FLOAT, &mHeight};
}

void EffectParticleRenderer_Column::appendPropertyTables(std::vector<const PropertyTable*>& tables) const
{
    EffectController::appendPropertyTables(tables);
    static const PropertyTable table = {
        makeUInt("controller_rc_segment", PT_UINT, ZELK_FIELD(EffectParticleRenderer_Column, mSegment)),
        makeFloat("controller_rc_radiusbottom", PT_FLOAT_SLIDER,
                  ZELK_FIELD(EffectParticleRenderer_Column, mRadiusBottom)),
        makeFloat("controller_rc_radiustop", PT_FLOAT_SLIDER,
                  ZELK_FIELD(EffectParticleRenderer_Column, mRadiusTop)),
        makeFloat("controller_rc_height", PT_FLOAT_SLIDER,
                  ZELK_FIELD(EffectParticleRenderer_Column, mHeight)),
    };
    tables.push_back(&table);
}

uint32_t EffectParticleRenderer_Column::fillVertices(const float* rect, bool swap, EffectVertexFmt* out) const
{
    const uint32_t n = mSegment;
    // A column without sides still writes its two seam vertices, at finite coordinates.
    const float step = n ? 1.0f / static_cast<float>(n) : 0.0f;
    uint32_t written = 0;
    for (int ring = 0; ring < 2; ++ring) {
        const float radius = ring == 0 ? mRadiusBottom : mRadiusTop;
        const float y = (ring == 0 ? -0.5f : 0.5f) * mHeight;
        for (uint32_t i = 0; i <= n; ++i) {
            const float angle = static_cast<float>(i) * 6.2831855f * step;
            EffectVertexFmt& v = out[written++];
            v.x = std::cos(angle) * radius;
            v.y = y;
            v.z = std::sin(angle) * radius;
            const float f = static_cast<float>(i) * step;
            if (!swap) {
                v.u = rect[0] + f * (rect[2] - rect[0]);
                v.v = ring == 0 ? rect[3] : rect[1];
            } else {
                v.u = ring == 0 ? rect[0] : rect[2];
                v.v = rect[3] + f * (rect[1] - rect[3]);
            }
        }
    }
    return written;
}

uint32_t EffectParticleRenderer_Column::fillIndices(uint32_t base, uint16_t* out) const
{
    const uint32_t n = mSegment;
    for (uint32_t i = 0; i < n; ++i) {
        uint16_t* q = out + 6 * i;
        q[0] = static_cast<uint16_t>(base + i);
        q[1] = static_cast<uint16_t>(base + n + 1 + i);
        q[2] = static_cast<uint16_t>(base + i + 1);
        q[3] = static_cast<uint16_t>(base + n + 1 + i);
        q[4] = static_cast<uint16_t>(base + n + 2 + i);
        q[5] = static_cast<uint16_t>(base + i + 1);
    }
    return 6 * n;
}

} // namespace ZELK
