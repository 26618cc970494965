#include "module_fixture.h"

#include "module.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>

namespace {

QJsonObject Struct(const char* name, const QJsonArray& members, const QJsonObject& value)
{
    return {{"specifier", "struct"},
            {"name", name},
            {"info", QJsonObject{{"member", members}, {"value", value}}}};
}

QJsonObject Member(const char* type, const char* identifier, int array = 0)
{
    return {{"type", type}, {"identifier", identifier}, {"array", array}};
}

QJsonObject Entity(const char* id, const char* name)
{
    return {{"__OBJ_TYPE", "Entity"}, {"id", id}, {"name", name}};
}

} // namespace

void ModuleFixture::SetUp()
{
    kernel.AddMetas({
        QJsonObject{{"specifier", "string"}, {"name", "String"}},
        Struct("Entity", {Member("String", "id"), Member("String", "name")}, {{"id", ""}, {"name", ""}}),
        Struct("MapItem", {Member("Entity", "entitys", 1)}, {{"entitys", QJsonArray()}}),
    });
    kernel.AddTree("map_lobby", {{"__OBJ_TYPE", "MapItem"},
                                 {"entitys", QJsonArray{Entity("e1", "first"), Entity("e2", "second"),
                                                        Entity("e2", "third")}}});
    kernel.On("MODULE_LIST", RecordingTransport::Ok(QJsonArray{"map", "block"}));
    kernel.On("ITEM_LIST", [](const QJsonObject& r) {
        const QString module = r["params"].toArray().at(0).toString();
        return RecordingTransport::Ok(module == "map" ? QJsonArray{"lobby"} : QJsonArray{"b2", "b1"});
    });
    kernel.On("ITEM_PROP", [this](const QJsonObject& r) {
        const QString item = r["params"].toArray().at(1).toString();
        if (refusedProps.count(item.toStdString()))
            return RecordingTransport::Refused();
        return RecordingTransport::Ok(QJsonObject{{"id", item}, {"name", item.toUpper()}});
    });
    kernel.On("ITEM_DATA", [](const QJsonObject& r) {
        return RecordingTransport::Ok("map_" + r["params"].toArray().at(1).toString());
    });
    ASSERT_TRUE(ModuleMgr::GetInst().Init());
    kernel.ClearRequests();
}

void ModuleFixture::TearDown()
{
    ModuleMgr::GetInst().Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
