#include "plugin.h"

#include "app/main_window.h"
#include "kernel/game/proto_input.h"
#include "mapwright.h"
#include "utils/log_process.h"

#include <QAction>
#include <QJsonArray>
#include <QUuid>

std::map<std::string, PluginCreator> insert_processor_list = {{"Action", InsertMainEnumItem}};
std::map<std::string, PluginRemover> remove_processor_list = {{"Action", RemoveMainEnumItem}};

Plugin& Plugin::GetInst()
{
    static Plugin inst;
    return inst;
}

bool Plugin::InsertPlugin(const std::string& type, const QJsonObject& params, std::string& id)
{
    id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    const std::string& rid = id;
    LOG_PROCESS_ERROR(plugins_.find(rid) == plugins_.end());
    const auto processor = insert_processor_list.find(type);
    LOG_PROCESS_ERROR(processor != insert_processor_list.end());
    QObject* obj = processor->second(QString::fromStdString(rid), params);
    LOG_PROCESS_ERROR(obj);
    plugins_[rid] = Entry{obj, type};
    return true;
}

bool Plugin::RemovePlugin(const std::string& id)
{
    const auto it = plugins_.find(id);
    LOG_PROCESS_ERROR(it != plugins_.end());
    const auto processor = remove_processor_list.find(it->second.type);
    LOG_PROCESS_ERROR(processor != remove_processor_list.end());
    // A removed plug-in's instance is gone: its id may not reach it again.
    const bool removed = processor->second(it->second.instance);
    if (removed)
        plugins_.erase(it);
    return removed;
}

QObject* InsertMainEnumItem(const QString& id, const QJsonObject& param)
{
    LOG_PROCESS_ERROR(param["text"].isString());
    auto* action = new QAction(param["text"].toString());
    const std::string rid = id.toStdString();
    QObject::connect(action, &QAction::triggered,
                     [rid] { request_plugin_on_event(rid, "triggered", QJsonArray()); });
    MainWindow* main = Mapwright::GetInst().GetMainWindow();
    if (!main)
        delete action;
    LOG_PROCESS_ERROR(main);
    main->AddMenuAction(action);
    return action;
}

bool RemoveMainEnumItem(QObject* instance)
{
    QAction* action = qobject_cast<QAction*>(instance);
    LOG_PROCESS_ERROR(action);
    MainWindow* main = Mapwright::GetInst().GetMainWindow();
    LOG_PROCESS_ERROR(main);
    main->RemoveMenuAction(action);
    action->deleteLater();
    return true;
}
