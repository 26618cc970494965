#include "kernel/game/process_asset.h"

#include "kernel/game/process_common.h"
#include "login/global_value.h"
#include "mapwright.h"
#include "plugin.h"
#include "signal_hub.h"
#include "utils.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace {

void CountFiles(const QString& dir, int& count)
{
    const QFileInfoList entries = FolderEntries(dir);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            CountFiles(entry.filePath(), count);
        else
            ++count;
    }
}

// Copies the folder src to tgt (made inside its parent), never overwriting a file, and reports the
// share of files copied. Symbolic links are not followed. False at the first folder or file that
// cannot be made; what was copied before stays.
bool CopyDir(const QString& src, const QString& tgt, int total, int& copied)
{
    if (!QDir().mkdir(tgt) && !QFileInfo(tgt).isDir())
        return false;
    const QFileInfoList entries = FolderEntries(src);
    for (const QFileInfo& entry : entries) {
        const QString target = tgt + QLatin1Char('/') + entry.fileName();
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            if (!CopyDir(entry.filePath(), target, total, copied))
                return false;
            continue;
        }
        if (!QFile::copy(entry.filePath(), target))
            return false;
        ++copied;
        emit Signal::GetInst()->onGameLoadProgressChanged(QObject::tr("Loading..."), copied * 100 / total);
    }
    return true;
}

} // namespace

QJsonObject process_copy_dir(const QJsonObject& req)
{
    QString src, tgt;
    LOG_PROCESS_ERROR_RET(ConfinedKernelPath(req["srcFilePath"], src), AnswerOk(false));
    LOG_PROCESS_ERROR_RET(ConfinedKernelPath(req["tgtFilePath"], tgt), AnswerOk(false));
    LOG_PROCESS_ERROR_RET(QFileInfo(src).isDir(), AnswerOk(false));
    int total = 0, copied = 0;
    CountFiles(src, total);
    return AnswerOk(CopyDir(src, tgt, total, copied));
}

QJsonObject process_export_block_list(const QJsonObject& req)
{
    QString dir;
    LOG_PROCESS_ERROR_RET(ConfinedKernelPath(req["dir"], dir), AnswerOk(false));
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
    QString out;
    LOG_PROCESS_ERROR_RET(ConfinedKernelPath(req["out_path"], out), AnswerOk(false));
    QStringList files;
    for (const QJsonValue& path : req["paths"].toArray()) {
        QString file;
        LOG_PROCESS_ERROR_RET(ConfinedKernelPath(path, file), AnswerOk(false));
        files.append(file);
    }
    // The editor has no atlas packer yet: no image finds a place, so every readable image of the
    // list is reported as left out. Unreadable or empty images are skipped silently.
    QJsonArray unplaced;
    for (const QString& file : files) {
        if (!QImageReader(file).size().isEmpty())
            unplaced.append(QFileInfo(file).baseName());
    }
    return QJsonObject{{"ok", true}, {"ret", unplaced}};
}

QJsonObject process_get_image_size(const QJsonObject& req)
{
    // The path is relative to the open game's root folder.
    const QString relative = req["path"].toString().replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString path;
    LOG_PROCESS_ERROR_RET(QDir::isRelativePath(relative), AnswerOk(false));
    LOG_PROCESS_ERROR_RET(ConfinedKernelPath(JoinPath({KernelGameRoot(), relative}), path), AnswerOk(false));
    const QSize size = QImageReader(path).size();
    return QJsonObject{{"w", size.width()}, {"h", size.height()}};
}

QJsonObject process_open_game(const QJsonObject& req)
{
    // The root object refuses a name that is no plain project name; the kernel is always told
    // the opening started.
    Mapwright::GetInst().OpenGame(req["game_name"].toString().toStdString(), {});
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
    // The id is made before the type is looked up: a failed insertion still answers one, which
    // names no plug-in.
    const std::string type = req["type"].toString().toStdString();
    std::string id;
    const bool ok = Plugin::GetInst().InsertPlugin(type, req["params"].toObject(), id);
    if (!ok)
        utils::LogProcessError("Plugin::GetInst().InsertPlugin(type, req[\"params\"].toObject(), id)",
                               __LINE__, "process_plugin_insert", __FILE__);
    return QJsonObject{{"ok", ok}, {"id", QString::fromStdString(id)}};
}

QJsonObject process_plugin_remove(const QJsonObject& req)
{
    const std::string id = req["id"].toString().toStdString();
    LOG_PROCESS_ERROR_RET(Plugin::GetInst().RemovePlugin(id), AnswerOk(false));
    return AnswerOk(true);
}
