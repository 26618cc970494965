#pragma once

// Effect controllers: small closed-form animators of a particle record (a layer's own record or
// one particle of a particle layer). Each frame a controller computes its target as a function of
// the time since its begin time, so it can be evaluated at any time. The kinds describe their
// record as a list of raw fields; reading, writing and copying walk that list.

#include <cstdint>

#include "Effect/IElement.h"
#include "Math/Vector3.h"

namespace ZELK {

class EffectLayer;
class EffectLayerParticles;
class EffectParticle;
class EffectReader;
class EffectSystem;
class EffectWriter;
struct EffectVertexFmt;

enum EffectControllerType : int32_t
{
    ECT_TRANSLATION = 1,
    ECT_ROTATION_SELF = 2,
    ECT_ROTATION_AXIS = 3,
    ECT_ROTATION_REVOLUTION = 4,
    ECT_OFFCENTER = 5,
    ECT_COLOR_CHANGE = 6,
    ECT_SCALE_CHANGE = 7,
    ECT_SCALE_NOISE = 8,
    ECT_COLOR_NOISE = 9,
    ECT_COLOR_SET = 10,
    ECT_SCALE_SET = 11,
    ECT_FORCE = 12,
    ECT_UV_ANI = 13,
    ECT_RENDERER_COLUMN = 14,
};

class EffectController : public IElement
{
public:
    // Attribute types of the generic record list: value widths 1, 4, 4, 4 and 8 bytes.
    enum AttributeType : uint32_t
    {
        AT_BYTE = 1,
        AT_INT = 2,
        AT_UINT = 3,
        AT_FLOAT = 4,
        AT_WIDE = 5,
    };
    struct Attribute
    {
        uint32_t type;
        void* value;
    };
    // One raw field of a kind's own record.
    struct RecordField
    {
        void* data;
        uint32_t size;
    };

    EffectController(int32_t type, int32_t priority);
    ~EffectController() override { mAttributes.clear(); }

    virtual void importData(EffectReader& in, uint32_t version);
    virtual void exportData(EffectWriter& out, uint32_t version);

    void controlLayer(int32_t t, EffectLayer* layer);
    void controlParticle(int32_t age, EffectParticle* particle, EffectLayerParticles* layer,
                         EffectSystem* system);
    // Per-run reset; with a record, snapshots it into its saved values.
    virtual void reset(EffectParticle* record);
    virtual int32_t getCategory() const { return 1; }
    virtual void copyAttributesTo(EffectController* destination) const;
    virtual bool affectsTransform() const = 0;

    static uint32_t attributeSize(uint32_t type);

    int32_t mBeginTime = 0;
    int32_t mEndTime = -1;
    int32_t mType;
    int32_t mPriority;
    bool mStarted = false;
    Map<String, Attribute> mAttributes;

protected:
    void appendPropertyTables(std::vector<const PropertyTable*>& tables) const override;
    // The kind's own record after the base record, for a file of `version`.
    virtual void recordFields(Vector<RecordField>& fields, uint32_t version) { (void)fields, (void)version; }
    // Most kinds act the same on a layer's record and on a particle.
    virtual void apply(int32_t t, EffectParticle& record) { (void)t, (void)record; }
    virtual void _controlLayer(int32_t t, EffectLayer* layer);
    virtual void _controlParticle(int32_t t, EffectParticle* particle, EffectLayerParticles* layer,
                                  EffectSystem* system);
    // Seconds since the begin time.
    float seconds(int32_t t) const { return static_cast<float>(t - mBeginTime) * 0.001f; }

private:
    void importAttributes(EffectReader& in);
};

class EffectTranslation : public EffectController
{
public:
    EffectTranslation() : EffectController(ECT_TRANSLATION, 11) {}
    void reset(EffectParticle* record) override;
    bool affectsTransform() const override { return true; }

    Vector3 mDirection;
    float mSpeed = 0, mAddSpeed = 0, mAddSpeedSquare = 0, mAddSpeedCube = 0;

protected:
    void appendPropertyTables(std::vector<const PropertyTable*>& tables) const override;
    void recordFields(Vector<RecordField>& fields, uint32_t version) override;
    void apply(int32_t t, EffectParticle& record) override;
};

class EffectRotationSelf : public EffectController
{
public:
    EffectRotationSelf() : EffectController(ECT_ROTATION_SELF, 4) {}
    bool affectsTransform() const override { return false; }

    int32_t mSpeed = 0, mAddSpeed = 0;

protected:
    void appendPropertyTables(std::vector<const PropertyTable*>& tables) const override;
    void recordFields(Vector<RecordField>& fields, uint32_t version) override;
    void apply(int32_t t, EffectParticle& record) override;
};

// Turns the position (and, for the axis kind, the orientation) about an axis.
class EffectRotationAxis : public EffectController
{
public:
    EffectRotationAxis() : EffectController(ECT_ROTATION_AXIS, 2) {}
    bool affectsTransform() const override { return true; }

    Vector3 mAxisPos;
    Vector3 mAxisDir{0, 1, 0};
    int32_t mSpeed = 0, mAddSpeed = 0;

protected:
    EffectRotationAxis(int32_t type, int32_t priority) : EffectController(type, priority) {}
    void appendPropertyTables(std::vector<const PropertyTable*>& tables) const override;
    void recordFields(Vector<RecordField>& fields, uint32_t version) override;
    void apply(int32_t t, EffectParticle& record) override;
    virtual bool turnsOrientation() const { return true; }
};

class EffectRotationRevolution : public EffectRotationAxis
{
public:
    EffectRotationRevolution() : EffectRotationAxis(ECT_ROTATION_REVOLUTION, 3) {}

protected:
    void appendPropertyTables(std::vector<const PropertyTable*>& tables) const override;
    bool turnsOrientation() const override { return false; }
};

class EffectOffcenter : public EffectController
{
public:
    EffectOffcenter() : EffectController(ECT_OFFCENTER, 1) {}
    bool affectsTransform() const override { return true; }

    Vector3 mCenter;
    float mSpeed = 0, mAddSpeed = 0;

protected:
    void appendPropertyTables(std::vector<const PropertyTable*>& tables) const override;
    void recordFields(Vector<RecordField>& fields, uint32_t version) override;
    void apply(int32_t t, EffectParticle& record) override;
};

class EffectColorChange : public EffectController
{
public:
    EffectColorChange() : EffectController(ECT_COLOR_CHANGE, 6) {}
    bool affectsTransform() const override { return false; }

    // Per second, in 1/256 units: r, g, b, a.
    int32_t mRate[4] = {0, 0, 0, 0};

protected:
    void appendPropertyTables(std::vector<const PropertyTable*>& tables) const override;
    void recordFields(Vector<RecordField>& fields, uint32_t version) override;
    void apply(int32_t t, EffectParticle& record) override;
};

class EffectScaleChange : public EffectController
{
public:
    EffectScaleChange() : EffectController(ECT_SCALE_CHANGE, 9) {}
    bool affectsTransform() const override { return false; }

    float mScaleRate = 0, mMaxScale = 9999, mMinScale = 0.01f;

protected:
    void appendPropertyTables(std::vector<const PropertyTable*>& tables) const override;
    void recordFields(Vector<RecordField>& fields, uint32_t version) override;
    void apply(int32_t t, EffectParticle& record) override;
};

class EffectScaleNoise : public EffectController
{
public:
    EffectScaleNoise() : EffectController(ECT_SCALE_NOISE, 8) {}
    bool affectsTransform() const override { return false; }

    float mSwing = 1, mWaveLen = 1;

protected:
    void appendPropertyTables(std::vector<const PropertyTable*>& tables) const override;
    void recordFields(Vector<RecordField>& fields, uint32_t version) override;
    void apply(int32_t t, EffectParticle& record) override;
};

class EffectColorNoise : public EffectController
{
public:
    EffectColorNoise() : EffectController(ECT_COLOR_NOISE, 5) {}
    bool affectsTransform() const override { return false; }

    float mSwing = 2, mWaveLen = 0.1f;
    float mBaseColor[4] = {1, 1, 1, 1};

protected:
    void appendPropertyTables(std::vector<const PropertyTable*>& tables) const override;
    void recordFields(Vector<RecordField>& fields, uint32_t version) override;
    void apply(int32_t t, EffectParticle& record) override;
};

class EffectColorSet : public EffectController
{
public:
    static constexpr int32_t kMaxSets = 4;
    EffectColorSet();
    void reset(EffectParticle* record) override;
    bool affectsTransform() const override { return false; }

    float mBeginColor[4] = {1, 1, 1, 1};
    int32_t mSetNum = 1;
    struct Target
    {
        float color[4] = {1, 1, 1, 1};
        int32_t time = 100;
    } mTargets[kMaxSets];
    int32_t mSegmentEnd[kMaxSets + 1] = {0, 0, 0, 0, 0};
    float mFinalColor[4] = {1, 1, 1, 1};

protected:
    void appendPropertyTables(std::vector<const PropertyTable*>& tables) const override;
    void recordFields(Vector<RecordField>& fields, uint32_t version) override;
    void apply(int32_t t, EffectParticle& record) override;
    const float* colorAt(int32_t index) const { return index == 0 ? mBeginColor : mTargets[index - 1].color; }
};

class EffectScaleSet : public EffectController
{
public:
    static constexpr int32_t kMaxSets = 4;
    EffectScaleSet();
    void reset(EffectParticle* record) override;
    bool affectsTransform() const override { return false; }

    float mBeginScale = 1;
    int32_t mSetNum = 1;
    struct Target
    {
        float scale = 1;
        int32_t time = 100;
    } mTargets[kMaxSets];
    int32_t mSegmentEnd[kMaxSets + 1] = {0, 0, 0, 0, 0};
    float mFinalScale = 1;

protected:
    void appendPropertyTables(std::vector<const PropertyTable*>& tables) const override;
    void recordFields(Vector<RecordField>& fields, uint32_t version) override;
    void apply(int32_t t, EffectParticle& record) override;
    float scaleAt(int32_t index) const { return index == 0 ? mBeginScale : mTargets[index - 1].scale; }
};

class EffectForce : public EffectController
{
public:
    enum Space : int32_t
    {
        SPACE_LOCAL = 0,
        SPACE_GLOBAL = 2
    };
    EffectForce() : EffectController(ECT_FORCE, 12) {}
    bool affectsTransform() const override { return true; }
    // The space property is handled but answered false.
    bool getPropertyValue(const String& name, String& value) override;
    bool setPropertyValue(const String& name, const String& value) override;

    int32_t mForceSpace = SPACE_LOCAL;
    Vector3 mForce;

protected:
    void appendPropertyTables(std::vector<const PropertyTable*>& tables) const override;
    void recordFields(Vector<RecordField>& fields, uint32_t version) override;
    void _controlLayer(int32_t t, EffectLayer* layer) override;
    void _controlParticle(int32_t t, EffectParticle* particle, EffectLayerParticles* layer,
                          EffectSystem* system) override;
    float displacement(int32_t t) const;
};

class EffectUVAni : public EffectController
{
public:
    EffectUVAni();
    bool affectsTransform() const override { return false; }

    uint32_t mTilesX = 1, mTilesY = 1, mFps = 24, mStartFrame = 0;

protected:
    void appendPropertyTables(std::vector<const PropertyTable*>& tables) const override;
    void _controlLayer(int32_t, EffectLayer*) override {}
    void _controlParticle(int32_t t, EffectParticle* particle, EffectLayerParticles* layer,
                          EffectSystem* system) override;
};

// Replaces each particle's quad by a mesh.
class EffectRendererController : public EffectController
{
public:
    using EffectController::EffectController;
    int32_t getCategory() const override { return 2; }
    bool affectsTransform() const override { return false; }

    virtual uint32_t getVertexCount() const = 0;
    virtual uint32_t getIndexCount() const = 0;
    // rect: minimum u, minimum v, maximum u, maximum v. Positions and texture coordinates only.
    virtual uint32_t fillVertices(const float* rect, bool swap, EffectVertexFmt* out) const = 0;
    virtual uint32_t fillIndices(uint32_t base, uint16_t* out) const = 0;
};

class EffectParticleRenderer_Column : public EffectRendererController
{
public:
    EffectParticleRenderer_Column();

    uint32_t getVertexCount() const override { return 2 * mSegment + 2; }
    uint32_t getIndexCount() const override { return 6 * mSegment; }
    uint32_t fillVertices(const float* rect, bool swap, EffectVertexFmt* out) const override;
    uint32_t fillIndices(uint32_t base, uint16_t* out) const override;

    uint32_t mSegment = 12;
    float mRadiusBottom = 2, mRadiusTop = 2, mHeight = 2;

protected:
    void appendPropertyTables(std::vector<const PropertyTable*>& tables) const override;
};

// Channels above 1 become 1, then channels not at least 0 (NaN included) become 0.
void clampColor(float* color);

} // namespace ZELK
