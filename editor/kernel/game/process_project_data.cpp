#include "kernel/game/process_project_data.h"

#include "kernel/game/process_common.h"
#include "kernel/game/proto_scene.h"
#include "kernel/game/proto_scene_tool.h"
#include "signal_hub.h"
#include "ui/widget/floating_widget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

#include <unistd.h>

namespace {

// Deletes a file, or a folder with everything in it. A symbolic link is removed itself; what it
// points to is left alone. True when nothing is left there.
bool DeletePath(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    if (info.exists() || info.isSymLink())
        return QFile::remove(info.absoluteFilePath());
    return true;
}

// Replaces whatever is at dest with a copy of the file src, creating dest's folders. The copy is
// written aside first and the old entry goes only once the new one is complete, so a missing
// source or a failed write leaves dest as it was (and copying a file onto itself keeps it).
bool ReplaceWithCopy(const QString& src, const QString& dest)
{
    QFile in(src);
    if (!QFileInfo(src).isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    const QString folder = QFileInfo(dest).absolutePath();
    QDir().mkpath(folder);
    // An unfinished copy is removed when it goes out of scope.
    QTemporaryFile out(folder + QStringLiteral("/.XXXXXX.part"));
    if (!out.open())
        return false;
    char block[4096];
    qint64 n = 0;
    while ((n = in.read(block, sizeof block)) > 0) {
        if (out.write(block, n) != n)
            return false;
    }
    if (n < 0 || !out.flush())
        return false;
    out.setPermissions(in.permissions());
    const QFileInfo old(dest);
    if (old.isDir() && !old.isSymLink() && !QDir(dest).removeRecursively())
        return false;
    // rename() replaces a file in one step.
    if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(dest).constData()) != 0)
        return false;
    out.setAutoRemove(false);
    return true;
}

// Copies every file of the folder src over the same place below dest, each through ReplaceWithCopy;
// files only in dest stay. Symbolic links are not followed. False when any copy failed (the others
// are still made).
bool MergeFolder(const QString& src, const QString& dest)
{
    bool ok = QDir().mkpath(dest);
    const QFileInfoList entries =
        QDir(src).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString target = dest + QLatin1Char('/') + entry.fileName();
        if (entry.isSymLink())
            continue;
        if (entry.isDir())
            ok = MergeFolder(entry.filePath(), target) && ok;
        else
            ok = ReplaceWithCopy(entry.filePath(), target) && ok;
    }
    return ok;
}

// Hard-links every file of the folder src that dest lacks into the same place below dest; names
// beginning with "." are skipped, except ".meta".
void LinkProjectFiles(const QString& src, const QString& dest)
{
    QDir().mkdir(dest);
    const QFileInfoList entries =
        QDir(src).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name.startsWith(QLatin1Char('.')) && !name.startsWith(QLatin1String(".meta")))
            continue;
        const QString target = dest + QLatin1Char('/') + name;
        if (entry.isSymLink())
            continue;
        if (entry.isDir())
            LinkProjectFiles(entry.filePath(), target);
        else // an existing target keeps its file
            ::link(QFile::encodeName(entry.filePath()).constData(), QFile::encodeName(target).constData());
    }
}

} // namespace

QJsonObject process_original_data_preprocess(const QJsonObject& req)
{
    // Only a project opened through the link folder has files to link back.
    if (KernelLinkRoot().isEmpty() || KernelGameRoot().isEmpty())
        return AnswerOk(true);
    LinkProjectFiles(KernelLinkRoot(), KernelGameRoot());
    return AnswerOk(true);
}

QJsonObject process_save_original_data(const QJsonObject& req)
{
    LOG_PROCESS_ERROR_RET(req["isAdd"].isBool(), AnswerOk(false));
    QString dest;
    if (req["isAdd"].toBool()) {
        LOG_PROCESS_ERROR_RET(req["srcPath"].isString(), AnswerOk(false));
        LOG_PROCESS_ERROR_RET(req["destPath"].isString(), AnswerOk(false));
        QString src;
        LOG_PROCESS_ERROR_RET(ConfinedKernelPath(req["srcPath"], src), AnswerOk(false));
        LOG_PROCESS_ERROR_RET(ConfinedKernelPath(req["destPath"], dest), AnswerOk(false));
        LOG_PROCESS_ERROR_RET(ReplaceWithCopy(src, dest), AnswerOk(false));
    } else {
        LOG_PROCESS_ERROR_RET(req["destPath"].isString(), AnswerOk(false));
        LOG_PROCESS_ERROR_RET(ConfinedKernelPath(req["destPath"], dest), AnswerOk(false));
        LOG_PROCESS_ERROR_RET(DeletePath(dest), AnswerOk(false));
    }
    return AnswerOk(true);
}

QJsonObject process_save_original_map_data(const QJsonObject& req)
{
    // The game plays on the link folder when there is one; without it the game's map storage is
    // the project's own and there is nothing to copy (copying a folder onto itself must not touch
    // it).
    if (KernelLinkRoot().isEmpty() || KernelGameRoot().isEmpty())
        return AnswerOk(true);
    const QString src = KernelLinkRoot() + QStringLiteral("/map");
    const QString dest = KernelGameRoot() + QStringLiteral("/map");
    if (!QFileInfo(src).isDir())
        return AnswerOk(true);
    LOG_PROCESS_ERROR_RET(QFileInfo(src).canonicalFilePath() != QFileInfo(dest).canonicalFilePath(),
                          AnswerOk(true));
    LOG_PROCESS_ERROR_RET(MergeFolder(src, dest), AnswerOk(false));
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

// The three handlers below ask through the floating confirmation bar and answer at once; the
// user's choice reaches the kernel later, from the bar's buttons.

namespace {

void LeaveToolMode()
{
    request_esc();
    request_focusmode(QStringLiteral("common"));
}

} // namespace

QJsonObject show_property_TF_btn(const QJsonObject& req)
{
    LOG_PROCESS_ERROR_RET(req.contains("show"), AnswerOk(false));
    FloatingWidget::Ask([] { request_send_property_btn_fun(true); },
                        [] { request_send_property_btn_fun(false); });
    return AnswerOk(true);
}

QJsonObject process_show_block_list_tf_btn(const QJsonObject& req)
{
    FloatingWidget::Ask(
        [] {
            emit Signal::GetInst()->addBlockList();
            LeaveToolMode();
        },
        LeaveToolMode);
    return AnswerOk(true);
}

QJsonObject process_show_region_tf_btn(const QJsonObject& req)
{
    FloatingWidget::Ask(
        [] {
            emit Signal::GetInst()->addRegion();
            LeaveToolMode();
        },
        LeaveToolMode);
    return AnswerOk(true);
}
