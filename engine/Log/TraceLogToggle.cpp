#include "Log/TraceLogToggle.h"

#include <map>

#include "Log/Log.h"

namespace ZELK {

namespace TraceFlags {
bool setAabb = false;
} // namespace TraceFlags

namespace {

const std::map<std::string, bool*>& traceFlags()
{
    static const std::map<std::string, bool*> flags{{"setAabb", &TraceFlags::setAabb}};
    return flags;
}

} // namespace

void TraceLogToggle::set(const std::string& name, bool on)
{
    auto it = traceFlags().find(name);
    if (it == traceFlags().end()) {
        ZELK_LOG_WARNING(">>>> Invalid trace flag %s", name.c_str());
        return;
    }
    ZELK_LOG_DEBUG(">>>> Toggle trace flag %s, %s", name.c_str(), on ? "true" : "false");
    *it->second = on;
}

} // namespace ZELK
