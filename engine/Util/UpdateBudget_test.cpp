#include "Util/UpdateBudget.h"

#include <gtest/gtest.h>

#include <vector>

namespace ZELK {
namespace {

TEST(UpdateBudget, ANewNameHasTheDefaultLimitAndTheItemCrossingItIsStillDone)
{
    const std::string name = "budget-test";
    EXPECT_EQ(UpdateBudget::getLimit(name), 1000000);
    EXPECT_EQ(UpdateBudget::getUsed(name), 0);

    // A loop with items of 400,000 units: the third crosses the limit and is still done.
    std::vector<int> done;
    UpdateBudget::resetUsed(name);
    for (int i = 0; i < 5; ++i) {
        if (UpdateBudget::getLimit(name) < UpdateBudget::getUsed(name))
            continue;
        done.push_back(i);
        UpdateBudget::addUsed(name, 400000);
    }
    EXPECT_EQ(done, (std::vector<int>{0, 1, 2}));
    UpdateBudget::resetUsed(name);
    EXPECT_EQ(UpdateBudget::getUsed(name), 0);
}

} // namespace
} // namespace ZELK
