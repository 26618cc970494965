#include "kernel/game/process_project_data.h"

#include "kernel/game/process_common.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// The kernel writes paths with either separator.
QString KernelPath(const QJsonValue& value)
{
    return value.toString().replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Deletes a file, or a folder with everything in it. A symbolic link is removed itself; what it
// points to is left alone.
void DeletePath(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else if (info.exists() || info.isSymLink())
        QFile::remove(info.absoluteFilePath());
}

// Replaces whatever is at dest with a copy of the file src, creating dest's folders. The copy is
// written aside first and the old entry goes only once the new one is complete, so a missing
// source or a failed write leaves dest as it was (and copying a file onto itself keeps it).
void ReplaceWithCopy(const QString& src, const QString& dest)
{
    QFile in(src);
    if (!QFileInfo(src).isFile() || !in.open(QIODevice::ReadOnly))
        return;
    const QString folder = QFileInfo(dest).absolutePath();
    QDir().mkpath(folder);
    // An unfinished copy is removed when it goes out of scope.
    QTemporaryFile out(folder + QStringLiteral("/.XXXXXX.part"));
    if (!out.open())
        return;
    char block[4096];
    qint64 n = 0;
    while ((n = in.read(block, sizeof block)) > 0) {
        if (out.write(block, n) != n)
            return;
    }
    if (n < 0 || !out.flush())
        return;
    out.setPermissions(in.permissions());
    const QFileInfo old(dest);
    if (old.isDir() && !old.isSymLink())
        QDir(dest).removeRecursively();
    // rename() replaces a file in one step.
    if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(dest).constData()) == 0)
        out.setAutoRemove(false);
}

} // namespace

QJsonObject process_original_data_preprocess(const QJsonObject& req)
{
    // Only a project opened through the link folder has files to link back, and the editor does
    // not open projects that way yet: there is nothing to link.
    return AnswerOk(true);
}

QJsonObject process_save_original_data(const QJsonObject& req)
{
    LOG_PROCESS_ERROR_RET(req["isAdd"].isBool(), AnswerOk(false));
    if (req["isAdd"].toBool()) {
        LOG_PROCESS_ERROR_RET(req["srcPath"].isString(), AnswerOk(false));
        LOG_PROCESS_ERROR_RET(req["destPath"].isString(), AnswerOk(false));
        ReplaceWithCopy(KernelPath(req["srcPath"]), KernelPath(req["destPath"]));
    } else {
        LOG_PROCESS_ERROR_RET(req["destPath"].isString(), AnswerOk(false));
        DeletePath(KernelPath(req["destPath"]));
    }
    return AnswerOk(true);
}

QJsonObject process_save_original_map_data(const QJsonObject& req)
{
    // The map storage is copied back from the game's working copy, which the editor does not run
    // from yet: the game plays on the project folder itself, so there is nothing to copy.
    return AnswerOk(true);
}

QJsonObject process_recently_block(const QJsonObject& req)
{
    return AnswerOk(true);
}

QJsonObject process_clean_property_dock(const QJsonObject& req)
{
    return AnswerOk(true);
}

QJsonObject process_editor_obj_type(const QJsonObject& req)
{
    return AnswerOk(true);
}

QJsonObject process_show_property_dock_move(const QJsonObject& req)
{
    return AnswerOk(true);
}

QJsonObject process_show_property_dock_scale(const QJsonObject& req)
{
    return AnswerOk(true);
}

// The three handlers below ask through the floating confirmation bar, which the editor does not
// have yet; the kernel is told the bar was shown and hears nothing more.

QJsonObject show_property_TF_btn(const QJsonObject& req)
{
    LOG_PROCESS_ERROR_RET(req.contains("show"), AnswerOk(false));
    return AnswerOk(true);
}

QJsonObject process_show_block_list_tf_btn(const QJsonObject& req)
{
    return AnswerOk(true);
}

QJsonObject process_show_region_tf_btn(const QJsonObject& req)
{
    return AnswerOk(true);
}
