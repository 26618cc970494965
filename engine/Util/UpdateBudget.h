#pragma once

// Named per-frame work budgets: a loop resets its budget at the start of a pass, does optional
// items only while the limit is at least what was used, and adds each item's cost. A name is
// added with the default limit the first time it is used.

#include <cstdint>
#include <string>

namespace ZELK {
namespace UpdateBudget {

inline constexpr int32_t kDefaultLimit = 1000000;

void addUsed(const std::string& name, int32_t amount);
void resetUsed(const std::string& name);
int32_t getUsed(const std::string& name);
int32_t getLimit(const std::string& name);

} // namespace UpdateBudget
} // namespace ZELK
