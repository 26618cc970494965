#include "Actor/ActorTemplateData.h"

#include <gtest/gtest.h>

#include "Actor/ActorTemplateDataManager.h"
#include "GameFolderFixture.h"
#include "LogCaptureSink.h"

namespace ZELK {
namespace {

using Data = ActorTemplateData;

// An actor file: the header element with its attributes and its inner XML.
std::string actorFile(const std::string& headerAttributes, const std::string& inner = "")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- written by hand "
           "-->\n<ActorTemplates><ActorTemplate " +
           headerAttributes + ">" + inner + "</ActorTemplate></ActorTemplates>";
}

class ActorTemplateTest : public ::testing::Test
{
protected:
    ActorTemplateTest() { ActorTemplateDataManager::create(); }
    ~ActorTemplateTest() override { ActorTemplateDataManager::destroy(); }

    // Loads the file text as "a.actor" into a fresh template.
    Data& load(const std::string& text, bool expectLoaded = true)
    {
        game.write("a.actor", text);
        data = std::make_unique<Data>();
        EXPECT_EQ(data->LoadActorFile("a.actor"), expectLoaded);
        return *data;
    }
    ActorTemplateDataManager& cache() { return *ActorTemplateDataManager::Instance(); }

    testing::GameFolder game;
    std::unique_ptr<Data> data;
};

TEST_F(ActorTemplateTest, HeaderValuesAndTheirLenientTexts)
{
    Data& d = load(actorFile("name=\"hero\" AttackScale=\"abc\" Originalscale=\"1 2\" templateType=\"All\" "
                             "Skeleton=\"hero.skel\" IsShowShadow=\"no\" Volume=\"0.25\" SoundName3=\"s3\" "
                             "ThreadPriority=\"2\" WoundAngle=\"30\""));
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_EQ(d.Name, "hero");
    EXPECT_FLOAT_EQ(d.AttackScale, 0.0f);
    EXPECT_FLOAT_EQ(d.Originalscale.x, 0.0f);
    EXPECT_EQ(d.TemplateType, "gun");
    EXPECT_TRUE(d.HasSkeleton);
    EXPECT_FALSE(d.IsShowShadow);
    EXPECT_FLOAT_EQ(d.Sound.Volume, 0.25f);
    EXPECT_EQ(d.Sound.SoundName3, "s3");
    EXPECT_FLOAT_EQ(d.Sound.MaxDistance, 16.0f);
    EXPECT_EQ(d.ThreadPriority, 2);
    EXPECT_EQ(d.UpperRootBone, "b_spine");
    EXPECT_FLOAT_EQ(d.SelectedRingSize, 1.0f);
}

TEST_F(ActorTemplateTest, BooleansColoursAndTimesReadAsTheFilesWriteThem)
{
    const std::pair<const char*, bool> booleans[] = {{"true", true}, {"yes", true},   {"1", true},
                                                     {"10", true},   {"TRUE", false}, {"False", false},
                                                     {"no", false},  {"0", false},    {"", false}};
    for (const auto& b : booleans) {
        Data& d = load(actorFile("IsShowShadow=\"" + std::string(b.first) + "\""));
        EXPECT_EQ(d.IsShowShadow, b.second) << b.first;
    }
    Data& d = load(actorFile("", R"(<BodyParts>
        <BodyPart MasterName="body" SlaveName="a" EdgeColor="1 0.5 0.25 1">
          <Skin MeshName="a.skin" OverlayColor="0.5,0.5,0.5,1" SpecularColor="0.5, 0.5, 0.5, 1" ChangeColor="0 0 0"/>
        </BodyPart></BodyParts>
      <Skills><Skill Name="run">
        <Animation Name="run" BeginTime="0.25" Length="1.0019" TimeScale="2" AnimBlendBones="3-5--7"/>
        <Animation Name="walk" BeginTime="-0.5" FadeTime="0.0019"/>
        <Animation Name="run" BeginTime="9"/>
      </Skill></Skills>)"));
    const Data::BodyPart& part = *d.BodyParts.at("body.a.0");
    EXPECT_FLOAT_EQ(part.EdgeColor.g, 0.5f);
    const Data::Skin& skin = *part.Skins.at(0);
    EXPECT_FLOAT_EQ(skin.OverlayColor.r, 0.5f);
    EXPECT_FLOAT_EQ(skin.SpecularColor.r, 0.5f);
    EXPECT_FLOAT_EQ(skin.ChangeColor.a, 1.0f); // three parts: (0, 0, 0, 1)
    EXPECT_FLOAT_EQ(skin.SpecularCoef, 0.15f);
    const Data::Skill& run = *d.Skills.at("run");
    ASSERT_EQ(run.Animations.size(), 2u);
    const Data::AnimationInfo& a = run.Animations.at("run");
    EXPECT_EQ(a.BeginTime, 250);
    EXPECT_EQ(a.Length, 1001);
    EXPECT_EQ(a.FadeTime, 200);
    EXPECT_EQ(a.AnimBlendBones, (std::vector<int32_t>{3, 5, 7}));
    EXPECT_EQ(run.Animations.at("walk").BeginTime, -500);
    EXPECT_EQ(run.Animations.at("walk").FadeTime, 1);
}

TEST_F(ActorTemplateTest, BodyPartsAreKeyedAndBrokenOnesDropped)
{
    const uint32_t before = Data::NextItemId();
    Data& d = load(actorFile("", R"(<BodyParts>
        <BodyPart MasterName="body" SlaveName="armor" LodName="0" DefaultUse="true">
          <Skin MeshName="armor.skin"/><Skin MeshName="armor2.skin"/>
          <StaticMesh LocalAlpha="0.5" UseSky="1"><FileName value="sword.mesh"/><SocketName x="1" value="hand"/>
            <UseAO value="true"><AO_TextureName value="ao.png"/>
              <AO_SpecialUVNum value="2"><uv value="1 2"/><uv value="3,4"/></AO_SpecialUVNum></UseAO>
          </StaticMesh>
          <StaticMesh LocalAlpha="0.5"/>
          <Effect><FileName value="glow.effect"/><BeginTime value="5"/><Times value="3"/></Effect>
          <Effect/>
        </BodyPart>
        <BodyPart MasterName="body" SlaveName="armor" LodName="0"><Skin MeshName="other.skin"/></BodyPart>
        <BodyPart MasterName="body" SlaveName="armor" LodName="1"/>
        <BodyPart MasterName="body" SlaveName="x" LodName="2"><Skin/></BodyPart>
        <BodyPart MasterName="body" SlaveName="y" LodName="-1"/>
        <BodyPart SlaveName="z"/>
        <BodyPart MasterName="hat" SlaveName="cap"/>
      </BodyParts>
      <Skills><Skill Name="hit"><Effect><FileName value="boom.effect"/><BeginTime value="5"/><Times value="3"/></Effect>
        <ActorScaleChange beginScale="2"/><ActorScaleChange beginScale="3"/>
        <ColorChange R="1" Cascade="false"/><SlowDown timeScale="0.5"/><CameraAnim animName="cam"/>
      </Skill><Skill/><Skill Name="hit"><Effect><FileName value="lost.effect"/></Effect></Skill></Skills>
      <Anims><Anim Name="idle"/><Anim Name="run"/><Anim Name="idle"/></Anims>
      <SubActors/>)"));
    ASSERT_EQ(d.BodyParts.size(), 3u);
    const Data::BodyPart& armor = *d.BodyParts.at("body.armor.0");
    EXPECT_TRUE(armor.DefaultUse);
    ASSERT_EQ(armor.Skins.size(), 2u);
    EXPECT_EQ(armor.Skins[0]->MeshName, "armor.skin");
    ASSERT_EQ(armor.StaticMeshes.size(), 1u);
    const Data::StaticMesh& sword = *armor.StaticMeshes[0];
    EXPECT_EQ(sword.FileName, "sword.mesh");
    EXPECT_EQ(sword.SocketName, "hand");
    EXPECT_FLOAT_EQ(sword.LocalAlpha, 0.5f);
    EXPECT_TRUE(sword.UseSky);
    EXPECT_TRUE(sword.UseAO);
    EXPECT_EQ(sword.AO_TextureName, "ao.png");
    EXPECT_EQ(sword.AO_SpecialUVNum, 2);
    ASSERT_EQ(sword.SpecialUVs.size(), 2u);
    EXPECT_FLOAT_EQ(sword.SpecialUVs[1].y, 4.0f);
    ASSERT_EQ(armor.Effects.size(), 1u);
    EXPECT_FLOAT_EQ(armor.Effects[0]->BeginTime, 0.0f);
    EXPECT_EQ(armor.Effects[0]->Times, -1);
    EXPECT_TRUE(armor.LodChecked);
    EXPECT_TRUE(armor.HasLod1);
    EXPECT_FALSE(d.BodyParts.at("hat.cap.0")->HasLod1);
    // Every record read drew an id, dropped ones included: 7 parts, 2 skins, 2 meshes, 3 effects
    // (children of dropped parts and skills are not read).
    EXPECT_GT(armor.Skins[1]->Id, armor.Skins[0]->Id);
    EXPECT_EQ(Data::NextItemId() - before, 7u + 2u + 2u + 3u + 1u);

    const Data::Skill& hit = *d.Skills.at("hit");
    ASSERT_EQ(hit.Effects.size(), 1u);
    EXPECT_EQ(hit.Effects[0]->FileName, "boom.effect");
    EXPECT_FLOAT_EQ(hit.Effects[0]->BeginTime, 5.0f);
    EXPECT_EQ(hit.Effects[0]->Times, 3);
    ASSERT_TRUE(hit.ScaleChange);
    EXPECT_FLOAT_EQ(hit.ScaleChange->beginScale, 3.0f);
    ASSERT_EQ(hit.ColorChanges.size(), 1u);
    EXPECT_FALSE(hit.ColorChanges[0].Cascade);
    EXPECT_FLOAT_EQ(hit.ColorChanges[0].A, 1.0f);
    EXPECT_FLOAT_EQ(hit.SlowDowns.at(0).timeScale, 0.5f);
    EXPECT_TRUE(hit.CameraAnims.at(0).isLocked);
    EXPECT_EQ(d.Skills.size(), 1u);
    EXPECT_EQ(d.Anims, (StringVector{"idle", "run"}));

    StringVector meshes{"stale"}, statics{"kept"};
    d.GetBodyPartMeshNames("body", "armor", 0, meshes, statics);
    EXPECT_EQ(meshes, (StringVector{"armor.skin", "armor2.skin"}));
    EXPECT_EQ(statics, (StringVector{"kept", "sword.mesh"}));
    d.GetBodyPartMeshNames("body", "none", 0, meshes, statics);
    EXPECT_TRUE(meshes.empty());
    EXPECT_EQ(statics.size(), 2u);
}

TEST_F(ActorTemplateTest, BrokenDocumentsFailWithTheirMessage)
{
    struct Case
    {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"", "has no actor template element"},
        {"<?xml version=\"1.0\"?><!-- only -->", "has no actor template element"},
        {"<ActorTemplates><ActorTemplate name=\"x\">", "not well-formed XML"},
        {actorFile("", "<SubActors><a file=\"a.actor\"/></SubActors>"),
         "[a.actor] has a same name SubActor!"},
        {actorFile("template=\"a.actor\""), "[a.actor] has a same name ParentTemplate!"},
        {actorFile("template=\"missing.actor\""), "[a.actor] fail to load ParentTemplate [missing.actor]!"},
    };
    for (const Case& c : cases) {
        testing::ScopedLogRecorder log;
        Data& d = load(c.text, false);
        EXPECT_FALSE(d.IsLoaded());
        EXPECT_TRUE(d.BodyParts.empty());
        EXPECT_TRUE(log.contains(c.message)) << c.message;
    }
    testing::ScopedLogRecorder log;
    Data missing;
    EXPECT_FALSE(missing.LoadActorFile("nowhere.actor"));
    EXPECT_TRUE(log.contains("ActorTemplate file [nowhere.actor] not found."));
}

TEST_F(ActorTemplateTest, ParentsAndSubActorsAreTakenOverWithoutReplacingOwnItems)
{
    game.write("parent.actor",
               actorFile("name=\"parent\" AttackScale=\"1\" Skeleton=\"p.skel\" Alpha=\"0.5\"",
                         R"(<BodyParts><BodyPart MasterName="gun" SlaveName="g"/>
                                              <BodyPart MasterName="body" SlaveName="b"/>
                                              <BodyPart MasterName="gun" SlaveName="mine"><Skin MeshName="parent.skin"/></BodyPart>
                                            </BodyParts><Skills><Skill Name="p"/></Skills><Anims><Anim Name="pa"/></Anims>)"));
    game.write("sub.actor",
               actorFile("name=\"sub\"", R"(<BodyParts><BodyPart MasterName="body" SlaveName="b" LodName="1"/>
                                                          <BodyPart MasterName="hat" SlaveName="h"/></BodyParts>
                                                          <Anims><Anim Name="sa"/></Anims>)"));
    const std::string own =
        R"(<BodyParts><BodyPart MasterName="gun" SlaveName="mine"><Skin MeshName="own.skin"/></BodyPart></BodyParts>
                               <SubActors><x file="sub.actor"/><y whatever="sub.actor"/></SubActors>)";
    Data& gun = load(actorFile("name=\"child\" template=\"parent.actor\" AttackScale=\"2\"", own));
    EXPECT_FLOAT_EQ(gun.AttackScale, 1.0f);
    EXPECT_FLOAT_EQ(gun.Alpha, 0.5f);
    EXPECT_EQ(gun.Skeleton, "p.skel");
    EXPECT_EQ(gun.SubActors.size(), 2u);
    EXPECT_EQ(gun.BodyParts.at("gun.mine.0")->Skins.at(0)->MeshName, "own.skin");
    EXPECT_TRUE(gun.BodyParts.count("gun.g.0"));
    EXPECT_FALSE(gun.BodyParts.count("body.b.0")); // "gun" templates take only the parent's guns
    EXPECT_TRUE(gun.BodyParts.count("hat.h.0"));
    EXPECT_TRUE(gun.Skills.count("p"));
    EXPECT_EQ(gun.Anims, (StringVector{"sa", "pa"}));

    Data& all = load(actorFile(
        "name=\"child\" template=\"parent.actor\" templateType=\"all\" Skeleton=\"own.skel\"", own));
    EXPECT_EQ(all.Skeleton, "own.skel");
    EXPECT_TRUE(all.BodyParts.count("body.b.0"));
    // The level-0 part of the parent has its level-1 twin from the sub-actor.
    EXPECT_TRUE(all.BodyParts.at("body.b.0")->HasLod1);
}

TEST_F(ActorTemplateTest, CyclesOfFilesFailWhateverTheirHeaderNames)
{
    game.write("b.actor", actorFile("name=\"bee\" template=\"a.actor\""));
    testing::ScopedLogRecorder log;
    load(actorFile("name=\"ay\" template=\"b.actor\""), false);
    EXPECT_TRUE(log.contains("[b.actor] fail to load ParentTemplate [a.actor]!"));
    EXPECT_EQ(cache().findCached("b.actor"), nullptr);

    // A sub-actor cycle is cut where the file comes round again; both load.
    game.write("c.actor",
               actorFile("name=\"sea\"",
                         "<SubActors><s f=\"a.actor\"/></SubActors><Anims><Anim Name=\"c\"/></Anims>"));
    Data& d = load(actorFile("name=\"ay\"", "<SubActors><s f=\"c.actor\"/></SubActors>"));
    EXPECT_EQ(d.Anims, StringVector{"c"});
}

TEST_F(ActorTemplateTest, ReloadingKeepsWhatTheNewFileDoesNotSet)
{
    Data& d = load(actorFile("IsShowShadow=\"false\" AttackScale=\"3\""));
    ASSERT_TRUE(d.LoadActorFile("a.actor"));
    game.write("a.actor", actorFile(""));
    ASSERT_TRUE(d.LoadActorFile("a.actor"));
    EXPECT_FALSE(d.IsShowShadow);
    EXPECT_FLOAT_EQ(d.AttackScale, 1.0f);
}

// Counts what the cache asks of the live actors.
struct FakeUsers : ActorTemplateUsers
{
    bool RefreshActors(ActorTemplateData* oldTemplate, ActorTemplateData* newTemplate) override
    {
        refreshed.push_back({oldTemplate, newTemplate});
        return false;
    }
    void DestoryActorByTemplateData(ActorTemplateData* data) override { destroyed.push_back(data); }
    std::vector<std::pair<ActorTemplateData*, ActorTemplateData*>> refreshed;
    std::vector<ActorTemplateData*> destroyed;
};

TEST_F(ActorTemplateTest, TheCacheKeepsOneTemplatePerName)
{
    FakeUsers users;
    cache().setTemplateUsers(&users);
    game.write("a.actor", actorFile("name=\"a\""));
    ActorTemplateData* a = cache().GetActorTemplateData("a.actor");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsLoaded());
    EXPECT_EQ(cache().GetActorTemplateData("a.actor"), a);
    EXPECT_EQ(cache().GetActorTemplateData(""), nullptr);
    {
        testing::ScopedLogRecorder log;
        EXPECT_EQ(cache().GetActorTemplateData("gone.actor"), nullptr);
        EXPECT_TRUE(log.contains("mActorTemplateData erase is invalid [gone.actor]. "));
    }
    game.write("gone.actor", actorFile("name=\"gone\""));
    EXPECT_NE(cache().GetActorTemplateData("gone.actor"), nullptr);

    // A reload installs the re-read file even when no actor uses it; a broken file keeps the old.
    game.write("a.actor", actorFile("name=\"a2\""));
    EXPECT_TRUE(cache().ReloadByFile("a.actor"));
    EXPECT_EQ(cache().GetActorTemplateData("a.actor")->Name, "a2");
    ASSERT_EQ(users.refreshed.size(), 1u);
    EXPECT_EQ(users.refreshed[0].first, a);
    game.write("a.actor", "<broken");
    EXPECT_FALSE(cache().ReloadByFile("a.actor"));
    EXPECT_EQ(cache().GetActorTemplateData("a.actor")->Name, "a2");
    EXPECT_FALSE(cache().ReloadByFile("never.actor"));

    EXPECT_TRUE(cache().UnloadByFile("gone.actor"));
    EXPECT_EQ(users.destroyed.size(), 1u);
    EXPECT_FALSE(cache().UnloadByFile("gone.actor"));
}

TEST_F(ActorTemplateTest, TemplatesOthersDependOnReloadWithThemAndAreNotDropped)
{
    game.write("parent.actor", actorFile("name=\"parent\"", "<Skills><Skill Name=\"old\"/></Skills>"));
    game.write("child.actor", actorFile("name=\"child\" template=\"parent.actor\""));
    ActorTemplateData* child = cache().GetActorTemplateData("child.actor");
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->Skills.count("old"));

    testing::ScopedLogRecorder log;
    EXPECT_FALSE(cache().UnloadByFile("parent.actor"));
    EXPECT_TRUE(log.contains("[parent.actor] is still used by [child.actor]"));

    game.write("parent.actor", actorFile("name=\"parent\"", "<Skills><Skill Name=\"new\"/></Skills>"));
    EXPECT_TRUE(cache().ReloadByFile("parent.actor"));
    ActorTemplateData* reloaded = cache().findCached("child.actor");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(reloaded->Skills.count("new"));
    EXPECT_FALSE(reloaded->Skills.count("old"));

    // A dependant that no longer loads goes with its actors rather than keep pointers into the old.
    game.write("child.actor", "<broken");
    EXPECT_TRUE(cache().ReloadByFile("parent.actor"));
    EXPECT_EQ(cache().findCached("child.actor"), nullptr);
    EXPECT_TRUE(cache().UnloadByFile("parent.actor"));
}

} // namespace
} // namespace ZELK
