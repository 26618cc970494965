// The element readers of actor files. Every record's attributes (or value children) are listed
// once, in a table from the name in the file to the member and the way its text is read.

#include <rapidxml/rapidxml.hpp>

#include <cstring>
#include <functional>
#include <utility>

#include "Actor/ActorTemplateData.h"
#include "Util/StringUtil.h"

namespace ZELK {

namespace {

using Node = ActorTemplateData::Node;
using Attribute = rapidxml::xml_attribute<char>;

// How the texts of actor files read: a bool is true when "true", "yes" or "1" occurs anywhere in
// it; numbers read from the start; vectors and colours need exactly their number of parts.
void parseValue(const char* text, String& out)
{
    out = text;
}
void parseValue(const char* text, float& out)
{
    out = StringUtil::ParseFloat(text, 0.0f);
}
void parseValue(const char* text, int32_t& out)
{
    out = StringUtil::ParseInt(text, 0);
}
void parseValue(const char* text, int16_t& out)
{
    out = int16_t(StringUtil::ParseInt(text, 0));
}
void parseValue(const char* text, uint8_t& out)
{
    out = uint8_t(StringUtil::ParseInt(text, 0));
}
void parseValue(const char* text, bool& out)
{
    out = std::strstr(text, "true") || std::strstr(text, "yes") || std::strstr(text, "1");
}
void parseValue(const char* text, Vector2& out)
{
    out = StringUtil::ParseVec2(text);
}
void parseValue(const char* text, Vector3& out)
{
    out = StringUtil::ParseVec3(text);
}
void parseValue(const char* text, Vector4& out)
{
    out = StringUtil::ParseVec4(text);
}
void parseValue(const char* text, Color& out)
{
    out = StringUtil::ParseColor(text);
}
// Runs of '-' separate the numbers; at most 300 splits.
void parseValue(const char* text, std::vector<int32_t>& out)
{
    out.clear();
    for (const String& part : StringUtil::Split(text, "-", 300))
        out.push_back(StringUtil::ParseInt(part, 0));
}

// Seconds to whole milliseconds, truncated toward zero.
int32_t milliseconds(const char* text)
{
    return int32_t(StringUtil::ParseFloat(text, 0.0f) * 1000.0f);
}

// Name in the file → how to store its text into a record of type R.
template <class R> class FieldTable
{
public:
    template <class T, class C> FieldTable& add(const char* name, T C::*member)
    {
        entries_.push_back(
            {name, [member](R& record, const char* text) { parseValue(text, record.*member); }});
        return *this;
    }
    template <class C> FieldTable& time(const char* name, int32_t C::*member)
    {
        entries_.push_back(
            {name, [member](R& record, const char* text) { record.*member = milliseconds(text); }});
        return *this;
    }
    // Stores the text when the name is in the table; false otherwise.
    bool store(R& record, const char* name, const char* text) const
    {
        for (const Entry& e : entries_)
            if (std::strcmp(e.name, name) == 0) {
                e.store(record, text);
                return true;
            }
        return false;
    }
    void readAttributes(R& record, const Node* element) const
    {
        for (const Attribute* a = element->first_attribute(); a; a = a->next_attribute())
            store(record, a->name(), a->value());
    }

private:
    struct Entry
    {
        const char* name;
        std::function<void(R&, const char*)> store;
    };
    std::vector<Entry> entries_;
};

const char* valueOf(const Node* element)
{
    const Attribute* value = element->first_attribute("value");
    return value ? value->value() : "";
}

// The material values skins and static meshes share, except those the two read differently.
template <class R> void addSurfaceFields(FieldTable<R>& t)
{
    using S = ActorTemplateData::SurfaceValues;
    t.add("MtlName", &S::MtlName)
        .add("LocalBrightnessScale", &S::LocalBrightnessScale)
        .add("OverlayColor", &S::OverlayColor)
        .add("UseOverlayColorReplaceMode", &S::UseOverlayColorReplaceMode)
        .add("UseBloom", &S::UseBloom)
        .add("UseTransparentNearestSlice", &S::UseTransparentNearestSlice)
        .add("SpecularColor", &S::SpecularColor)
        .add("SpecularCoef", &S::SpecularCoef)
        .add("UseReflect", &S::UseReflect)
        .add("ReflectTexture", &S::ReflectTexture)
        .add("ReflectScale", &S::ReflectScale)
        .add("ReflectMaskTexture", &S::ReflectMaskTexture)
        .add("UseEdge", &S::UseEdge)
        .add("EdgeColor", &S::EdgeColor)
        .add("UseOriginalcolor", &S::UseOriginalcolor)
        .add("UseAO", &S::UseAO);
}

// The attributes a static mesh element carries itself (its other values are children).
template <class R> void addAlphaFields(FieldTable<R>& t)
{
    using S = ActorTemplateData::SurfaceValues;
    t.add("LocalAlpha", &S::LocalAlpha).add("DiscardAlpha", &S::DiscardAlpha).add("UseSky", &S::UseSky);
}

template <class R> void addPlacementFields(FieldTable<R>& t)
{
    using P = ActorTemplateData::Placement;
    t.add("SocketName", &P::SocketName)
        .add("FileName", &P::FileName)
        .add("Position_X", &P::Position_X)
        .add("Position_Y", &P::Position_Y)
        .add("Position_Z", &P::Position_Z)
        .add("yaw", &P::yaw)
        .add("pitch", &P::pitch)
        .add("roll", &P::roll)
        .add("scale", &P::scale);
}

struct Tables
{
    FieldTable<ActorTemplateData> header;
    FieldTable<ActorTemplateData::ActorSound> sound;
    FieldTable<ActorTemplateData::BodyPart> bodyPart;
    FieldTable<ActorTemplateData::Skin> skin;
    FieldTable<ActorTemplateData::StaticMesh> staticMesh;
    FieldTable<ActorTemplateData::StaticMesh> staticMeshAttributes;
    FieldTable<ActorTemplateData::ActorEffect> effect;
    FieldTable<ActorTemplateData::Skill> skill;
    FieldTable<ActorTemplateData::AnimationInfo> animation;
    FieldTable<ActorTemplateData::AttackEvent> attackEvent;
    FieldTable<ActorTemplateData::CameraShake> cameraShake;
    FieldTable<ActorTemplateData::ActorScale> actorScale;
    FieldTable<ActorTemplateData::SkillSound> skillSound;
    FieldTable<ActorTemplateData::ColorChange> colorChange;
    FieldTable<ActorTemplateData::SlowDown> slowDown;
    FieldTable<ActorTemplateData::HitFly> hitFly;
    FieldTable<ActorTemplateData::SkillBreak> skillBreak;
    FieldTable<ActorTemplateData::CameraPush> cameraPush;
    FieldTable<ActorTemplateData::ActorScaleChange> scaleChange;
    FieldTable<ActorTemplateData::CameraAnim> cameraAnim;
    FieldTable<ActorTemplateData::ChangeDark> changeDark;

    Tables()
    {
        using T = ActorTemplateData;
        header.add("name", &T::Name)
            .add("template", &T::Template)
            .add("templateType", &T::TemplateType)
            .add("Originalscale", &T::Originalscale)
            .add("Skeleton", &T::Skeleton)
            .add("AttackScale", &T::AttackScale)
            .add("SelectedRingSize", &T::SelectedRingSize)
            .add("TextHeight", &T::TextHeight)
            .add("IsShowShadow", &T::IsShowShadow)
            .add("WoundBone", &T::WoundBone)
            .add("WoundAngle", &T::WoundAngle)
            .add("Alpha", &T::Alpha)
            .add("UpperRootBone", &T::UpperRootBone)
            .add("UpperRootParentBone", &T::UpperRootParentBone)
            .add("ThreadPriority", &T::ThreadPriority);
        using Snd = T::ActorSound;
        sound.add("SoundName1", &Snd::SoundName1)
            .add("SoundName2", &Snd::SoundName2)
            .add("SoundName3", &Snd::SoundName3)
            .add("SoundName4", &Snd::SoundName4)
            .add("SoundName5", &Snd::SoundName5)
            .add("SoundFileNum", &Snd::SoundFileNum)
            .add("Volume", &Snd::Volume)
            .add("MinDistance", &Snd::MinDistance)
            .add("MaxDistance", &Snd::MaxDistance)
            .add("IntervalTime", &Snd::IntervalTime);

        using B = T::BodyPart;
        bodyPart.add("LodName", &B::Lod)
            .add("SlaveName", &B::SlaveName)
            .add("MasterName", &B::MasterName)
            .add("EdgeColor", &B::EdgeColor)
            .add("ColorParams", &B::ColorParams)
            .add("DefaultUse", &B::DefaultUse);

        using Sk = T::Skin;
        addSurfaceFields(skin);
        addAlphaFields(skin);
        skin.add("MeshName", &Sk::MeshName)
            .add("ChangeColor", &Sk::ChangeColor)
            .add("UVSpeed", &Sk::UVSpeed)
            .add("AO_TextureName", &Sk::AO_TextureName)
            .add("AO_UVFileName", &Sk::AO_UVFileName);

        addSurfaceFields(staticMesh);
        addPlacementFields(staticMesh);
        addAlphaFields(staticMeshAttributes);

        using E = T::ActorEffect;
        addPlacementFields(effect);
        effect.add("BeginTime", &E::BeginTime)
            .add("Times", &E::Times)
            .add("TimeScale", &E::TimeScale)
            .add("Alpha", &E::Alpha)
            .add("CycleTime", &E::CycleTime)
            .add("FollowActor", &E::FollowActor)
            .add("Persist", &E::Persist)
            .add("isSlowdownValuable", &E::isSlowdownValuable);

        using S = T::Skill;
        skill.add("EnableWound", &S::EnableWound)
            .add("UserDefineTime", &S::UserDefineTime)
            .add("TextMode", &S::TextMode);

        using A = T::AnimationInfo;
        animation.time("BeginTime", &A::BeginTime)
            .add("Times", &A::Times)
            .add("Name", &A::Name)
            .add("Channel", &A::Channel)
            .time("Length", &A::Length)
            .time("FadeTime", &A::FadeTime)
            .add("TimeScale", &A::TimeScale)
            .add("AnimBlendBones", &A::AnimBlendBones);

        using AE = T::AttackEvent;
        attackEvent.add("BeginTime", &AE::BeginTime)
            .add("FileName", &AE::FileName)
            .add("Times", &AE::Times)
            .add("CycleTime", &AE::CycleTime)
            .add("IsCallBack", &AE::IsCallBack);
        using CS = T::CameraShake;
        cameraShake.add("ShakeScale", &CS::ShakeScale)
            .add("BeginTime", &CS::BeginTime)
            .add("DurationTime", &CS::DurationTime)
            .add("IsAddToAllActors", &CS::IsAddToAllActors)
            .add("ShakeTimes", &CS::ShakeTimes)
            .add("ShakeType", &CS::ShakeType);
        using AS = T::ActorScale;
        actorScale.add("beginTime", &AS::beginTime)
            .add("durationTime", &AS::durationTime)
            .add("beginScale", &AS::beginScale)
            .add("endScale", &AS::endScale);
        using SS = T::SkillSound;
        skillSound.add("loop", &SS::loop)
            .add("isAddToAllActors", &SS::isAddToAllActors)
            .add("SoundFileNum", &SS::SoundFileNum)
            .add("BeginTime", &SS::BeginTime)
            .add("Volume", &SS::Volume)
            .add("addToAllActorVolume", &SS::addToAllActorVolume)
            .add("ShowRate", &SS::ShowRate)
            .add("Name", &SS::Name)
            .add("Name2", &SS::Name2);
        using CC = T::ColorChange;
        colorChange.add("BeginTime", &CC::BeginTime)
            .add("SmoothTime", &CC::SmoothTime)
            .add("DurationTime", &CC::DurationTime)
            .add("ResumeTime", &CC::ResumeTime)
            .add("R", &CC::R)
            .add("G", &CC::G)
            .add("B", &CC::B)
            .add("A", &CC::A)
            .add("Cascade", &CC::Cascade);
        using SD = T::SlowDown;
        slowDown.add("timeScale", &SD::timeScale)
            .add("beginTime", &SD::beginTime)
            .add("durationTime", &SD::durationTime)
            .add("equalizeTime", &SD::equalizeTime)
            .add("Cascade", &SD::Cascade)
            .add("ShowRate", &SD::ShowRate);
        using HF = T::HitFly;
        hitFly.add("beginTime", &HF::beginTime).add("high", &HF::high).add("durationTime", &HF::durationTime);
        using SB = T::SkillBreak;
        skillBreak.add("beginTime", &SB::beginTime)
            .add("isCallBlack", &SB::isCallBlack)
            .add("isFrozen", &SB::isFrozen)
            .add("isHide", &SB::isHide);
        using CP = T::CameraPush;
        cameraPush.add("beginTime", &CP::beginTime)
            .add("closeTime", &CP::closeTime)
            .add("durationTime", &CP::durationTime)
            .add("farawayTime", &CP::farawayTime)
            .add("scale", &CP::scale)
            .add("isInversion", &CP::isInversion)
            .add("isAddToAllActors", &CP::isAddToAllActors)
            .add("dirWeight", &CP::dirWeight)
            .add("upWeight", &CP::upWeight)
            .add("rightWeight", &CP::rightWeight);
        using SC = T::ActorScaleChange;
        scaleChange.add("beginScale", &SC::beginScale).add("endScale", &SC::endScale);
        using CA = T::CameraAnim;
        cameraAnim.add("beginTime", &CA::beginTime)
            .add("animName", &CA::animName)
            .add("isLocked", &CA::isLocked)
            .add("isLoop", &CA::isLoop);
        using CD = T::ChangeDark;
        changeDark.add("beginTime", &CD::beginTime)
            .add("darktime", &CD::darktime)
            .add("darkness", &CD::darkness)
            .add("duration", &CD::duration)
            .add("lighttime", &CD::lighttime)
            .add("lightness", &CD::lightness);
    }
};

const Tables& tables()
{
    static const Tables instance;
    return instance;
}

// Appends a record of a skill event list and reads its attributes.
template <class R> void appendEvent(std::vector<R>& list, const FieldTable<R>& table, const Node* element)
{
    list.emplace_back();
    table.readAttributes(list.back(), element);
}

bool isNamed(const Node* node, const char* name)
{
    return std::strcmp(node->name(), name) == 0;
}

void appendUnique(StringVector& list, const String& text)
{
    for (const String& s : list)
        if (s == text)
            return;
    list.push_back(text);
}

} // namespace

uint32_t ActorTemplateData::NextItemId()
{
    static std::atomic<uint32_t> counter{0};
    return ++counter;
}

bool ActorTemplateData::ParseActorTemplate(const Node* header)
{
    HasSkeleton = false;
    const Tables& t = tables();
    for (const Attribute* a = header->first_attribute(); a; a = a->next_attribute())
        if (!t.header.store(*this, a->name(), a->value()))
            t.sound.store(Sound, a->name(), a->value());
    TemplateType = TemplateType == "all" ? "all" : "gun";
    HasSkeleton = !Skeleton.empty();
    for (const Node* child = header->first_node(); child; child = child->next_sibling()) {
        bool ok = true;
        if (isNamed(child, "BodyParts"))
            ok = ParseBodyParts(child);
        else if (isNamed(child, "Skills"))
            ok = ParseSkills(child);
        else if (isNamed(child, "Anims"))
            ok = ParseAnims(child);
        else if (isNamed(child, "SubActors"))
            for (const Node* sub = child->first_node(); sub; sub = sub->next_sibling())
                if (const Attribute* first = sub->first_attribute())
                    AddSubActor(first->value());
        if (!ok) {
            clearUnlocked();
            return false;
        }
    }
    return true;
}

bool ActorTemplateData::ParseBodyParts(const Node* element, Extension* extension)
{
    BodyPartMap& target = extension ? extension->BodyParts : OwnBodyParts;
    const Tables& t = tables();
    for (const Node* node = element->first_node("BodyPart"); node; node = node->next_sibling("BodyPart")) {
        auto part = std::make_unique<BodyPart>();
        part->Id = NextItemId();
        t.bodyPart.readAttributes(*part, node);
        if (part->SlaveName.empty() || part->MasterName.empty() || uint32_t(part->Lod) > 1)
            continue;
        const String key = BodyPartKey(part->MasterName, part->SlaveName, uint32_t(part->Lod));
        if (target.count(key))
            continue;
        BodyPart& kept = *target.emplace(key, std::move(part)).first->second;
        for (const Node* child = node->first_node(); child; child = child->next_sibling()) {
            if (isNamed(child, "Skin")) {
                kept.Skins.push_back(std::make_unique<Skin>());
                kept.Skins.back()->Id = NextItemId();
                t.skin.readAttributes(*kept.Skins.back(), child);
            } else if (isNamed(child, "Effect")) {
                if (auto effect = ParseEffect(child)) {
                    // Worn effects start with the part and last while it is worn.
                    effect->BeginTime = 0.0f;
                    effect->Times = -1;
                    kept.Effects.push_back(std::move(effect));
                }
            } else if (isNamed(child, "StaticMesh")) {
                if (auto mesh = ParseStaticMesh(child)) {
                    t.staticMeshAttributes.readAttributes(*mesh, child);
                    kept.StaticMeshes.push_back(std::move(mesh));
                }
            }
        }
    }
    return true;
}

std::unique_ptr<ActorTemplateData::ActorEffect> ActorTemplateData::ParseEffect(const Node* element)
{
    auto effect = std::make_unique<ActorEffect>();
    effect->Id = NextItemId();
    if (!element->first_node())
        return nullptr;
    for (const Node* child = element->first_node(); child; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            tables().effect.store(*effect, child->name(), valueOf(child));
    return effect;
}

std::unique_ptr<ActorTemplateData::StaticMesh> ActorTemplateData::ParseStaticMesh(const Node* element)
{
    auto mesh = std::make_unique<StaticMesh>();
    mesh->Id = NextItemId();
    if (!element->first_node())
        return nullptr;
    for (const Node* child = element->first_node(); child; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element)
            continue;
        tables().staticMesh.store(*mesh, child->name(), valueOf(child));
        if (!isNamed(child, "UseAO"))
            continue;
        for (const Node* ao = child->first_node(); ao; ao = ao->next_sibling()) {
            if (isNamed(ao, "AO_TextureName")) {
                mesh->AO_TextureName = valueOf(ao);
            } else if (isNamed(ao, "AO_UVFileName")) {
                mesh->AO_UVFileName = valueOf(ao);
            } else if (isNamed(ao, "AO_SpecialUVNum")) {
                parseValue(valueOf(ao), mesh->AO_SpecialUVNum);
                for (const Node* uv = ao->first_node(); uv; uv = uv->next_sibling())
                    mesh->SpecialUVs.push_back(StringUtil::ParseVec2(valueOf(uv)));
            }
        }
    }
    return mesh;
}

bool ActorTemplateData::ParseSkills(const Node* element, Extension* extension)
{
    SkillMap& target = extension ? extension->Skills : OwnSkills;
    const Tables& t = tables();
    for (const Node* node = element->first_node("Skill"); node; node = node->next_sibling("Skill")) {
        auto skill = std::make_unique<Skill>();
        t.skill.readAttributes(*skill, node);
        const Attribute* nameAttribute = node->first_attribute("Name");
        const String name = nameAttribute ? nameAttribute->value() : "";
        if (name.empty() || target.count(name))
            continue;
        Skill& kept = *target.emplace(name, std::move(skill)).first->second;
        for (const Node* child = node->first_node(); child; child = child->next_sibling()) {
            if (child->type() != rapidxml::node_element)
                continue;
            if (isNamed(child, "Animation")) {
                AnimationInfo info;
                t.animation.readAttributes(info, child);
                kept.Animations.emplace(info.Name, std::move(info));
            } else if (isNamed(child, "Effect")) {
                if (auto effect = ParseEffect(child))
                    kept.Effects.push_back(std::move(effect));
            } else if (isNamed(child, "AttackEvent")) {
                appendEvent(kept.AttackEvents, t.attackEvent, child);
            } else if (isNamed(child, "CameraShake")) {
                appendEvent(kept.CameraShakes, t.cameraShake, child);
            } else if (isNamed(child, "ActorScale")) {
                appendEvent(kept.ActorScales, t.actorScale, child);
            } else if (isNamed(child, "Sound")) {
                appendEvent(kept.Sounds, t.skillSound, child);
            } else if (isNamed(child, "ColorChange")) {
                appendEvent(kept.ColorChanges, t.colorChange, child);
            } else if (isNamed(child, "SlowDown")) {
                appendEvent(kept.SlowDowns, t.slowDown, child);
            } else if (isNamed(child, "HitFly")) {
                appendEvent(kept.HitFlies, t.hitFly, child);
            } else if (isNamed(child, "SkillBreak")) {
                appendEvent(kept.SkillBreaks, t.skillBreak, child);
            } else if (isNamed(child, "CameraPush")) {
                appendEvent(kept.CameraPushes, t.cameraPush, child);
            } else if (isNamed(child, "CameraAnim")) {
                appendEvent(kept.CameraAnims, t.cameraAnim, child);
            } else if (isNamed(child, "ChangeDark")) {
                appendEvent(kept.ChangeDarks, t.changeDark, child);
            } else if (isNamed(child, "ActorScaleChange")) {
                kept.ScaleChange = std::make_unique<ActorScaleChange>();
                t.scaleChange.readAttributes(*kept.ScaleChange, child);
            }
        }
    }
    return true;
}

bool ActorTemplateData::ParseAnims(const Node* element, Extension* extension)
{
    StringVector& target = extension ? extension->Anims : OwnAnims;
    for (const Node* node = element->first_node("Anim"); node; node = node->next_sibling("Anim"))
        for (const Attribute* a = node->first_attribute("Name"); a; a = a->next_attribute("Name"))
            appendUnique(target, a->value());
    return true;
}

} // namespace ZELK
