#pragma once
// The in-memory form of one actor file (".actor", XML): its header values, the body parts that can
// be worn, its skills with their timed events, the animation names it uses, and what it takes over
// from the actor files it includes as sub-actors and from its parent template. One template exists
// per actor file name (see ActorTemplateDataManager); every actor built from the file reads it.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "Math/Color.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"
#include "Math/Vector4.h"
#include "Memory/MemoryAllocatorConfig.h"

namespace rapidxml {
template <class Ch> class xml_node;
}

namespace ZELK {

class Skeleton;

class ActorTemplateData
{
public:
    using Node = rapidxml::xml_node<char>;

    // Animation times are whole milliseconds; other event times stay in seconds as written.
    struct AnimationInfo
    {
        int32_t BeginTime = 0;
        int32_t Times = 1;
        String Name;
        String Channel;
        int32_t Length = 0;
        int32_t FadeTime = 200;
        float TimeScale = 1.0f;
        std::vector<int32_t> AnimBlendBones;
    };

    // Where an effect or static mesh sits: a file hung on a socket with its own transform (degrees).
    struct Placement
    {
        String SocketName;
        String FileName;
        float Position_X = 0.0f, Position_Y = 0.0f, Position_Z = 0.0f;
        float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;
        float scale = 1.0f;
    };

    struct ActorEffect : Placement
    {
        uint32_t Id = 0;
        float BeginTime = 0.0f;
        int32_t Times = 1;
        float TimeScale = 1.0f;
        float Alpha = 1.0f;
        float CycleTime = -1.0f;
        bool FollowActor = true;
        bool Persist = false;
        bool isSlowdownValuable = true;
    };

    // Material values shared by skins and static meshes.
    struct SurfaceValues
    {
        uint32_t Id = 0;
        String MtlName;
        float LocalAlpha = 1.0f;
        float DiscardAlpha = 0.0f;
        bool UseSky = false;
        float LocalBrightnessScale = 1.0f;
        Color OverlayColor{1, 1, 1, 1};
        bool UseOverlayColorReplaceMode = false;
        bool UseBloom = false;
        bool UseTransparentNearestSlice = false;
        Color SpecularColor{1, 1, 1, 1};
        float SpecularCoef = 0.15f;
        bool UseReflect = false;
        String ReflectTexture;
        float ReflectScale = 1.0f;
        String ReflectMaskTexture;
        bool UseEdge = false;
        Color EdgeColor{1, 1, 1, 1};
        bool UseOriginalcolor = false;
        bool UseAO = false;
        String AO_TextureName;
        String AO_UVFileName;
    };

    struct Skin : SurfaceValues
    {
        String MeshName;
        // Unset (alpha below 0) unless the file gives one.
        Color ChangeColor{0, 0, 0, -1};
        Vector2 UVSpeed;
        std::vector<Vector2> UVs;
    };

    struct StaticMesh : SurfaceValues, Placement
    {
        int32_t AO_SpecialUVNum = 0;
        std::vector<Vector2> SpecialUVs;
    };

    struct BodyPart
    {
        uint32_t Id = 0;
        int32_t Lod = 0;
        String SlaveName;
        String MasterName;
        bool LodChecked = false;
        bool HasLod1 = false;
        Color EdgeColor{1, 1, 1, 1};
        Vector4 ColorParams{1, 1, 1, 1};
        std::vector<std::unique_ptr<Skin>> Skins;
        std::vector<std::unique_ptr<StaticMesh>> StaticMeshes;
        std::vector<std::unique_ptr<ActorEffect>> Effects;
        bool DefaultUse = false;
    };

    // Skill events. Times are seconds as written.
    struct AttackEvent
    {
        float BeginTime = 0.0f;
        String FileName;
        int32_t Times = 1;
        float CycleTime = 1.0f;
        bool IsCallBack = true;
    };
    struct CameraShake
    {
        float ShakeScale = 0.0f;
        float BeginTime = 0.0f;
        float DurationTime = 0.0f;
        bool IsAddToAllActors = false;
        int32_t ShakeTimes = 1;
        int16_t ShakeType = 0;
    };
    struct ActorScale
    {
        float beginTime = 0.0f;
        float durationTime = 0.2f;
        float beginScale = 1.0f;
        float endScale = 1.0f;
    };
    // The "Sound" event of a skill (the header's sound values are ActorSound).
    struct SkillSound
    {
        bool loop = false;
        bool isAddToAllActors = false;
        int32_t SoundFileNum = 1;
        float BeginTime = 0.0f;
        float Volume = 0.5f;
        float addToAllActorVolume = 0.0f;
        float ShowRate = 1.0f;
        int32_t Name = 0;
        int32_t Name2 = 0;
    };
    struct ColorChange
    {
        float BeginTime = 0.0f;
        float SmoothTime = 0.2f;
        float DurationTime = 0.2f;
        float ResumeTime = 0.2f;
        float R = 0.0f, G = 0.0f, B = 0.0f, A = 1.0f;
        bool Cascade = true;
    };
    struct SlowDown
    {
        float timeScale = 1.0f;
        float beginTime = 0.0f;
        float durationTime = 0.0f;
        float equalizeTime = 0.0f;
        bool Cascade = false;
        float ShowRate = 0.4f;
    };
    struct HitFly
    {
        float beginTime = 0.0f;
        float high = 1.0f;
        float durationTime = 0.5f;
    };
    struct SkillBreak
    {
        float beginTime = 0.0f;
        bool isCallBlack = false;
        bool isFrozen = false;
        bool isHide = false;
    };
    struct CameraPush
    {
        float beginTime = 0.0f;
        float closeTime = 0.0f;
        float durationTime = 0.0f;
        float farawayTime = 0.0f;
        float scale = 0.0f;
        bool isInversion = false;
        bool isAddToAllActors = false;
        float dirWeight = 1.0f;
        float upWeight = 0.0f;
        float rightWeight = 0.0f;
    };
    struct ActorScaleChange
    {
        float beginScale = 1.0f;
        float endScale = 1.0f;
    };
    struct CameraAnim
    {
        float beginTime = 0.0f;
        String animName;
        bool isLocked = true;
        bool isLoop = false;
    };
    struct ChangeDark
    {
        float beginTime = 0.0f;
        float darktime = 0.3f;
        float darkness = 0.5f;
        float duration = 1.0f;
        float lighttime = 0.3f;
        float lightness = 0.5f;
    };

    struct Skill
    {
        std::vector<std::unique_ptr<ActorEffect>> Effects;
        std::vector<SkillSound> Sounds;
        std::vector<ColorChange> ColorChanges;
        std::vector<CameraShake> CameraShakes;
        std::vector<SlowDown> SlowDowns;
        std::vector<HitFly> HitFlies;
        std::vector<ActorScale> ActorScales;
        std::vector<SkillBreak> SkillBreaks;
        std::vector<CameraPush> CameraPushes;
        std::vector<AttackEvent> AttackEvents;
        std::map<String, AnimationInfo> Animations;
        std::vector<CameraAnim> CameraAnims;
        std::vector<ChangeDark> ChangeDarks;
        float UserDefineTime = -2.0f;
        bool EnableWound = false;
        uint8_t TextMode = 0;
        std::unique_ptr<ActorScaleChange> ScaleChange;
    };

    struct ActorSound
    {
        int32_t SoundFileNum = 0;
        float Volume = 0.8f;
        float MinDistance = 1.0f;
        float MaxDistance = 16.0f;
        float IntervalTime = 2.0f;
        String SoundName1, SoundName2, SoundName3, SoundName4, SoundName5;

        void reset() { *this = ActorSound(); }
    };

    using BodyPartMap = std::map<String, std::unique_ptr<BodyPart>>;
    using SkillMap = std::map<String, std::unique_ptr<Skill>>;

    // Body parts, skills and animation names kept beside the template's own, for the editor.
    struct Extension
    {
        BodyPartMap BodyParts;
        SkillMap Skills;
        StringVector Anims;
    };

    ActorTemplateData() = default;
    ~ActorTemplateData();
    ActorTemplateData(const ActorTemplateData&) = delete;
    ActorTemplateData& operator=(const ActorTemplateData&) = delete;

    // Reads the file and combines it with its sub-actors and parent template; the template is
    // cleared on failure.
    bool LoadActorFile(const String& fileName);
    void Clear();
    bool IsLoaded() const { return Loaded; }

    // The element readers of the actor file.
    bool ParseActorTemplate(const Node* header);
    bool ParseBodyParts(const Node* element, Extension* extension = nullptr);
    bool ParseSkills(const Node* element, Extension* extension = nullptr);
    bool ParseAnims(const Node* element, Extension* extension = nullptr);
    std::unique_ptr<ActorEffect> ParseEffect(const Node* element);
    std::unique_ptr<StaticMesh> ParseStaticMesh(const Node* element);
    void AddSubActor(const String& fileName) { SubActors.push_back(fileName); }
    // The shared item id counter of body parts, skins, static meshes and effects; the first is 1.
    static uint32_t NextItemId();

    // "master.slave.lod".
    static String BodyPartKey(const String& master, const String& slave, uint32_t lod);
    // Empties meshNames, then lists the part's skin meshes in it and appends its static mesh files
    // to staticNames.
    void GetBodyPartMeshNames(const String& master, const String& slave, uint32_t lod,
                              StringVector& meshNames, StringVector& staticNames) const;
    void InitRootBone(const ZELK::Skeleton& skeleton);
    void AddTemplateChain(const StringVector& names);
    void AddSubActorChain(const StringVector& names);
    // True when this template took over items from the named actor file.
    bool DependsOn(const String& fileName) const;

    // Header values.
    bool IsShowShadow = true;
    float AttackScale = 1.0f;
    float SelectedRingSize = 1.0f;
    float TextHeight = 0.0f;
    float WoundAngle = 25.0f;
    float Alpha = 1.0f;
    Vector3 Originalscale{1, 1, 1};
    Vector3 RootBonePosition;
    ActorSound Sound;
    String Name;
    String Template;
    String TemplateType = "gun";
    StringVector SubActors;
    // The templates (their header names and file names) that led to loading this one as a parent
    // or as a sub-actor: a file met again along the chain is a cycle.
    StringVector TemplateChain;
    StringVector SubActorChain;
    String RootBoneName;
    String Skeleton;
    bool HasSkeleton = false;
    String WoundBone;

    // All items, own and taken over (not owning), and the own ones (owning).
    std::map<String, Skill*> Skills;
    SkillMap OwnSkills;
    std::map<String, BodyPart*> BodyParts;
    BodyPartMap OwnBodyParts;
    StringVector Anims;
    StringVector OwnAnims;
    std::map<String, std::unique_ptr<Extension>> Extensions;

    String UpperRootBone = "b_spine";
    String UpperRootParentBone = "b_pelvis";
    int32_t ThreadPriority = 1;
    std::atomic<bool> Loaded{false};

private:
    void clearUnlocked();
    void resetMergedItems();
    bool loadSubActors();
    bool loadParentTemplate();
    void resolveLods();
    // Takes over another template's items, keeping keys and names already here.
    void mergeItems(const ActorTemplateData& other, bool allBodyParts);
    // The chain a nested load carries: this template's chain, name and file name.
    StringVector nestedChain(const StringVector& chain) const;
    // A cached template for the file, loaded with the chain when not cached; null on failure.
    ActorTemplateData* nestedTemplate(const String& fileName, const StringVector& chain, bool asParent);

    String mFileName;
    std::mutex LoadMutex;
};

} // namespace ZELK
