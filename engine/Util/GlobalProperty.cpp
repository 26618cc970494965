#include "Util/GlobalProperty.h"

namespace ZELK {

namespace {
GlobalProperty* g_globalProperty = nullptr;
}

GlobalProperty::GlobalProperty()
{
    g_globalProperty = this;
}

GlobalProperty::~GlobalProperty()
{
    if (g_globalProperty == this)
        g_globalProperty = nullptr;
}

GlobalProperty* GlobalProperty::getSingletonPtr()
{
    return g_globalProperty;
}

} // namespace ZELK
