#pragma once

// The editor's plug-ins: items that the game's editor scripts add to the editor's user interface
// at run time. A plug-in of a registered type is made by the type's creator from the kernel's
// parameters, filed under a fresh id, and handed to the type's remover when the id is withdrawn.
// One type exists: "Action", an entry of the main menu's plug-in menu whose activation is reported
// to the kernel as a plug-in event.

#include <QJsonObject>
#include <QObject>

#include <functional>
#include <map>
#include <string>

using PluginCreator = std::function<QObject*(const QString& id, const QJsonObject& params)>;
using PluginRemover = std::function<bool(QObject* instance)>;

// The types' creators and removers, by type name.
extern std::map<std::string, PluginCreator> insert_processor_list;
extern std::map<std::string, PluginRemover> remove_processor_list;

class Plugin : public QObject
{
    Q_OBJECT

public:
    static Plugin& GetInst();

    // Makes a plug-in of the type from params. id receives the new id at once, also when a later
    // step fails (it then names no plug-in).
    bool InsertPlugin(const std::string& type, const QJsonObject& params, std::string& id);
    // Hands the plug-in to its type's remover; false when the id names none.
    bool RemovePlugin(const std::string& id);

private:
    Plugin() = default;

    struct Entry
    {
        QObject* instance;
        std::string type;
    };
    std::map<std::string, Entry> plugins_;
};

// The "Action" type: a main-menu entry titled params["text"].
QObject* InsertMainEnumItem(const QString& id, const QJsonObject& params);
bool RemoveMainEnumItem(QObject* instance);
