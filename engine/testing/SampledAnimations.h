#pragma once
// Animations for tests, read from ".anim" files written into a scratch game folder: a frame rate
// and one key frame per frame, every bone at rest. Tests pose the key frames afterwards.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Anim/Animation.h"
#include "AnimFileBuilder.h"
#include "GameFolderFixture.h"

namespace ZELK {
namespace testing {

class SampledAnimations
{
public:
    Animation& make(uint32_t frameRate, uint32_t frames, uint32_t bones = 0)
    {
        const std::string name = "sampled" + std::to_string(mAnimations.size()) + ".anim";
        mGame.write(name,
                    animationFile(1, frameRate,
                                  std::vector<std::vector<BonePose>>(frames, std::vector<BonePose>(bones))));
        mAnimations.push_back(std::make_unique<Animation>(name, Resource::RK_ARCHIVE));
        EXPECT_TRUE(mAnimations.back()->load());
        return *mAnimations.back();
    }

private:
    GameFolder mGame;
    std::vector<std::unique_ptr<Animation>> mAnimations;
};

} // namespace testing
} // namespace ZELK
