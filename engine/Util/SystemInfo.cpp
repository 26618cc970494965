#include "Util/SystemInfo.h"

#include "Log/Log.h"
#include "Util/StringUtil.h"

#include <cstdio>
#include <map>
#include <unistd.h>

namespace ZELK::SystemInfo {

namespace {

struct RenderCount
{
    int32_t allow = 1000000;
    int32_t render = 0;
};

std::map<String, RenderCount>& renderCounts()
{
    static std::map<String, RenderCount> counts;
    return counts;
}

RenderCount& entry(const String& name)
{
    return renderCounts()[name];
}

} // namespace

bool queryMemory(uint64_t& committed, uint64_t& resident)
{
    // statm: size resident shared text lib data dirty, in pages.
    FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file)
        return false;
    unsigned long long size = 0, rss = 0, shared = 0, text = 0, lib = 0, data = 0;
    const bool ok =
        std::fscanf(file, "%llu %llu %llu %llu %llu %llu", &size, &rss, &shared, &text, &lib, &data) == 6;
    std::fclose(file);
    if (!ok)
        return false;
    const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    committed = data * page;
    resident = rss * page;
    return true;
}

void memLog(const String& tag)
{
    if (!Log::isEnabled(LogLevel::Info))
        return;
    uint64_t committed = 0;
    uint64_t resident = 0;
    queryMemory(committed, resident);
    const String text = StringUtil::Format(" mem: %f, %f", double(float(uint32_t(committed)) * 0.001f),
                                           double(float(uint32_t(resident)) * 0.001f));
    ZELK_LOG_INFO("MemLog: %s  %s", tag.c_str(), text.c_str());
}

void ensureRenderInfo(const String& name)
{
    entry(name);
}

void addRenderCount(const String& name, int32_t n)
{
    entry(name).render += n;
}

void resetRenderCount(const String& name)
{
    entry(name).render = 0;
}

int32_t getRenderCount(const String& name)
{
    return entry(name).render;
}

int32_t getRenderAllow(const String& name)
{
    return entry(name).allow;
}

String getRenderInfo()
{
    // "/n" is the header's own text, not a line feed.
    String text = " \n RenderInfo Begin /n";
    for (const auto& [name, count] : renderCounts())
        text += name + ": allow: " + StringUtil::ToString(count.allow) +
                "  render: " + StringUtil::ToString(count.render) + "\n";
    return text;
}

} // namespace ZELK::SystemInfo
