// layer: mw_engine
// Actors: reading actor files into templates (templates per second), and 1,000 actors of a
// 40-bone skeleton posed by their blenders every frame (bones per second; one iteration is one
// frame of all actors). Compare ActorFrame's bones_per_second with the 60 fps budget:
// 1,000 actors x 40 bones x 60 frames = 2.4 M bones per second.

#include "Actor/ActorObject.h"
#include "Actor/ActorTemplateDataManager.h"
#include "Anim/AnimBlender.h"
#include "Anim/AnimState.h"
#include "Anim/Animation.h"
#include "Anim/Skeleton.h"
#include "engine/testing/AnimFileBuilder.h"
#include "engine/testing/GameFolderFixture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ZELK;

constexpr int BoneCount = 40;
constexpr int ActorCount = 1000;

// A game with a 40-bone chain, a one-second walk at 30 frames per second and an actor file with a
// few body parts and skills.
struct ActorGame
{
    ActorGame()
    {
        SkeletonManager::create();
        AnimManager::create();
        ActorTemplateDataManager::create();
        std::vector<testing::BoneRecord> bones(BoneCount);
        for (int i = 0; i < BoneCount; ++i) {
            bones[i].name = "bone" + std::to_string(i);
            bones[i].parent = i - 1;
            bones[i].position[1] = 1;
        }
        std::vector<std::vector<testing::BonePose>> frames(30, std::vector<testing::BonePose>(BoneCount));
        for (size_t f = 0; f < frames.size(); ++f)
            for (auto& pose : frames[f]) {
                pose.rotation[0] = 0.9f;
                pose.rotation[3] = 0.1f * float(f) / 30.0f;
            }
        game.write("hero.skel", testing::skeletonFile(3, bones));
        game.write("walk.anim", testing::animationFile(2, 30, frames));
        std::string parts, skills;
        for (int i = 0; i < 20; ++i) {
            parts += "<BodyPart MasterName=\"m" + std::to_string(i % 5) + "\" SlaveName=\"s" +
                     std::to_string(i) + "\" DefaultUse=\"" + (i < 5 ? "true" : "false") +
                     "\"><Skin MeshName=\"p" + std::to_string(i) +
                     ".skin\" OverlayColor=\"1 1 1 1\"/><Effect><FileName "
                     "value=\"e.effect\"/></Effect></BodyPart>";
            skills += "<Skill Name=\"skill" + std::to_string(i) +
                      "\"><Animation Name=\"walk.anim\" FadeTime=\"0.2\"/><ColorChange R=\"1\"/><Sound "
                      "BeginTime=\"0.1\"/></Skill>";
        }
        game.write("hero.actor",
                   "<ActorTemplates><ActorTemplate name=\"hero\" Skeleton=\"hero.skel\"><BodyParts>" + parts +
                       "</BodyParts><Skills>" + skills +
                       "</Skills><Anims><Anim Name=\"walk.anim\"/></Anims></ActorTemplate></ActorTemplates>");
    }
    ~ActorGame()
    {
        ActorTemplateDataManager::destroy();
        AnimManager::destroy();
        SkeletonManager::destroy();
    }

    testing::GameFolder game;
};

void TemplateLoad(benchmark::State& state)
{
    ActorGame game;
    for (auto _ : state) {
        ActorTemplateData data;
        benchmark::DoNotOptimize(data.LoadActorFile("hero.actor"));
    }
    state.counters["templates_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(TemplateLoad)->Unit(benchmark::kMicrosecond);

void ActorFrame(benchmark::State& state)
{
    ActorGame game;
    ActorTemplateData* hero = ActorTemplateDataManager::Instance()->GetActorTemplateData("hero.actor", true);
    std::vector<std::unique_ptr<ActorObject>> actors;
    std::vector<std::unique_ptr<AnimState>> states;
    for (int i = 0; i < ActorCount; ++i) {
        actors.push_back(std::make_unique<ActorObject>(false, true, 0, false, false));
        actors.back()->Init(hero, false, false, false, false, true);
        Animation* walk = *actors.back()->GetAnimations().begin();
        states.push_back(std::make_unique<AnimState>(walk));
        states.back()->setLoop(true);
        states.back()->setEnable(true);
        states.back()->setTimePosition(uint32_t(i * 7 % 1000)); // actors out of step
        actors.back()->GetAnimBlender()->setAnimState(states.back().get(), 0);
    }
    for (auto _ : state)
        for (auto& actor : actors)
            actor->GetAnimBlender()->frameMove(16);
    state.counters["bones_per_second"] =
        benchmark::Counter(double(state.iterations()) * ActorCount * BoneCount, benchmark::Counter::kIsRate);
}
BENCHMARK(ActorFrame)->Unit(benchmark::kMillisecond);

} // namespace
