#include "Util/UpdateBudget.h"

#include <map>

namespace ZELK {
namespace UpdateBudget {

namespace {

struct Entry
{
    int32_t limit = kDefaultLimit;
    int32_t used = 0;
};

// Main thread only, like the loops that use it.
Entry& entry(const std::string& name)
{
    static std::map<std::string, Entry> table;
    return table[name];
}

} // namespace

void addUsed(const std::string& name, int32_t amount)
{
    entry(name).used += amount;
}

void resetUsed(const std::string& name)
{
    entry(name).used = 0;
}

int32_t getUsed(const std::string& name)
{
    return entry(name).used;
}

int32_t getLimit(const std::string& name)
{
    return entry(name).limit;
}

} // namespace UpdateBudget
} // namespace ZELK
