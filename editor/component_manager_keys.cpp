#include "component_manager_keys.h"

#include <QCoreApplication>

namespace component_manager_keys {

const Shortcut* Find(const QString& textKey)
{
    for (const Shortcut& shortcut : kShortcuts)
        if (textKey == QLatin1String(shortcut.textKey))
            return &shortcut;
    return nullptr;
}

QString ToolTip(const Shortcut& shortcut)
{
    const QString word = QCoreApplication::translate("ComponentManager", shortcut.toolTipKey);
    return shortcut.inToolTip ? word + QString("(%1)").arg(shortcut.keys) : word;
}

} // namespace component_manager_keys
