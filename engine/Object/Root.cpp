#include "Object/Root.h"

#include "Log/Log.h"

namespace ZELK {

namespace {
Root* g_root = nullptr;
}

Root::Root()
{
    g_root = this;
}

Root::~Root()
{
    if (g_root == this)
        g_root = nullptr;
}

Root* Root::getSingletonPtr()
{
    return g_root;
}

void Root::setWriteablePath(const std::string& path)
{
    writeablePath_ = path;
    Log::setLogPath(path);
}

} // namespace ZELK
