#include "kernel/game/process_asset.h"

#include "kernel/game/process_common.h"
#include "login/global_value.h"
#include "utils.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

QJsonObject process_copy_dir(const QJsonObject& req)
{
    // The editor has no folder copier yet, so nothing can be copied: the kernel is told the copy
    // failed, as for a target that cannot be written.
    return AnswerOk(false);
}

QJsonObject process_export_block_list(const QJsonObject& req)
{
    const QString dir = req["dir"].toString();
    const QJsonObject item_json = req["item_json"].toObject();
    if (!QDir(dir).exists())
        QDir().mkpath(dir);
    // Written aside and moved over the old file, so a failed write never leaves half a block list.
    QSaveFile file(QDir(dir).filePath(QStringLiteral("setting.json")));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(item_json).toJson(QJsonDocument::Indented));
        file.commit();
    }
    return AnswerOk(true);
}

QJsonObject process_pickging_image(const QJsonObject& req)
{
    // The editor has no atlas packer yet: no image finds a place, so every readable image of the
    // list is reported as left out. Unreadable or empty images are skipped silently.
    QJsonArray unplaced;
    for (const QJsonValue& path : req["paths"].toArray()) {
        const QString file = path.toString();
        if (!file.isEmpty() && !QImageReader(file).size().isEmpty())
            unplaced.append(QFileInfo(file).baseName());
    }
    return QJsonObject{{"ok", true}, {"ret", unplaced}};
}

QJsonObject process_get_image_size(const QJsonObject& req)
{
    // Image paths are relative to the open game's root folder, which the game host does not report
    // yet: no image can be found there, and the answer is the reader's invalid size.
    return QJsonObject{{"w", -1}, {"h", -1}};
}

QJsonObject process_open_game(const QJsonObject& req)
{
    // Opening another game belongs to the editor root object, which does not exist yet; the
    // kernel is always told the opening started.
    return AnswerOk(true);
}

QJsonObject process_get_uuid(const QJsonObject& req)
{
    return QJsonObject{{"id", CreateUuid()}};
}

QJsonObject process_get_login_server_type(const QJsonObject& req)
{
    const QString region = GetLoginRegion();
    const bool veltra =
        region.isEmpty() || region.compare(QStringLiteral("veltra"), Qt::CaseInsensitive) == 0;
    return QJsonObject{{"ok", !region.isEmpty()}, {"serverType", veltra ? "v" : "m"}};
}

QJsonObject process_plugin_insert(const QJsonObject& req)
{
    // No plug-in kind is registered yet: the id is made before the kind is looked up, so the kernel
    // gets a fresh id that names no instance.
    return QJsonObject{{"ok", false}, {"id", CreateUuid()}};
}

QJsonObject process_plugin_remove(const QJsonObject& req)
{
    // Without registered kinds no id names an instance.
    return AnswerOk(false);
}
