#include "widgets/style_resources.h"

#include <QDir>

#include <mutex>

void InitStyleResources()
{
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(widgets); });
}
