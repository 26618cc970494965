// Damaged skeleton, animation and actor files: seeded mutations of valid files. Each must load or
// fail with a log line saying why; the test build's sanitizers catch any read outside a buffer.

#include <gtest/gtest.h>

#include "Actor/ActorTemplateData.h"
#include "Actor/ActorTemplateDataManager.h"
#include "Anim/Animation.h"
#include "Anim/Skeleton.h"
#include "AnimFileBuilder.h"
#include "ByteMutator.h"
#include "GameFolderFixture.h"
#include "LogCaptureSink.h"

namespace ZELK {
namespace {

using namespace testing;

// Loads `runs` mutations of valid through load(name); a failed load must have logged an error.
template <class Load>
void mutateAndLoad(GameFolder& game, const std::string& name, const std::string& valid, uint32_t seed,
                   Load load)
{
    Mutator mutator(seed);
    int loaded = 0;
    int failed = 0;
    for (int i = 0; i < 250; ++i) {
        game.write(name, mutator.mutate(valid));
        ScopedLogRecorder log;
        if (load()) {
            ++loaded;
            continue;
        }
        ++failed;
        bool logged = false;
        for (const auto& m : log.messages())
            logged |= !(m.level < LogLevel::Warning);
        EXPECT_TRUE(logged) << name << " mutation " << i << " failed without a message";
    }
    EXPECT_GT(loaded, 0) << name;
    EXPECT_GT(failed, 0) << name;
}

TEST(AnimFileFuzzTest, DamagedFilesLoadOrFailWithAMessage)
{
    GameFolder game;
    std::vector<BoneRecord> bones(4);
    for (int i = 0; i < 4; ++i) {
        bones[i].name = "bone" + std::to_string(i);
        bones[i].parent = i - 1;
    }
    for (uint32_t version : {1u, 2u, 3u})
        mutateAndLoad(game, "s.skel", skeletonFile(version, bones, {bones[0]}, 1), 11 + version, [] {
            Skeleton skeleton("s.skel", Resource::RK_ARCHIVE);
            return skeleton.load();
        });
    for (uint32_t version : {1u, 2u})
        mutateAndLoad(
            game, "a.anim",
            animationFile(version, 30, std::vector<std::vector<BonePose>>(5, std::vector<BonePose>(3))),
            21 + version, [] {
                Animation animation("a.anim", Resource::RK_ARCHIVE);
                return animation.load();
            });
    ActorTemplateDataManager::create();
    game.write("parent.actor", "<A><T name=\"p\"><Skills><Skill Name=\"p\"/></Skills></T></A>");
    const std::string actor =
        R"(<ActorTemplates><ActorTemplate name="x" template="parent.actor" Skeleton="s.skel">
      <BodyParts><BodyPart MasterName="body" SlaveName="a"><Skin MeshName="a.skin"/>
        <StaticMesh><FileName value="m"/><UseAO value="1"><AO_SpecialUVNum value="1"><u value="1 1"/></AO_SpecialUVNum></UseAO></StaticMesh>
        <Effect><FileName value="e"/></Effect></BodyPart></BodyParts>
      <Skills><Skill Name="s"><Animation Name="a" AnimBlendBones="1-2"/><ColorChange R="1"/></Skill></Skills>
      <Anims><Anim Name="a"/></Anims><SubActors><s f="parent.actor"/></SubActors></ActorTemplate></ActorTemplates>)";
    mutateAndLoad(game, "x.actor", actor, 31, [] {
        ActorTemplateData data;
        return data.LoadActorFile("x.actor");
    });
    ActorTemplateDataManager::destroy();
}

} // namespace
} // namespace ZELK
