#include "project_discoverer.h"

#include "Log/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaType>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSettings>

namespace {

// One key of a JSON file's root object, held as a JSON value; an invalid variant when the file
// cannot be read or parsed (logged).
QVariant ReadJsonValue(const QString& path, const QString& key)
{
    if (path.trimmed().isEmpty() || key.trimmed().isEmpty())
        return QVariant();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ZELK_LOG_WARNING("Could not open the file:%s, error:%s", path.toUtf8().constData(),
                         file.errorString().toUtf8().constData());
        return QVariant();
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (document.isNull()) {
        ZELK_LOG_WARNING("Read json document content failure from file:%s, error:%s",
                         path.toUtf8().constData(), error.errorString().toUtf8().constData());
        return QVariant();
    }
    return QVariant::fromValue(document.object().value(key));
}

bool JsonTrue(const QVariant& value)
{
    return value.isValid() && value.value<QJsonValue>().toBool(false);
}

QString JsonText(const QVariant& value)
{
    return value.isValid() ? value.value<QJsonValue>().toString() : QString();
}

// The MD5 the project window recorded for the template (in the program's folder, where it writes
// the file).
QString TemplateMd5(const QString& templateId)
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/conf_template.dat");
    if (!QFileInfo::exists(path))
        return QString();
    QSettings settings(path, QSettings::IniFormat);
    return settings.value(QStringLiteral("%1/MD5").arg(templateId)).toString();
}

} // namespace

ProjectDiscoverer::ProjectDiscoverer(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<Entry>("QHash<int, QVariant>");
}

ProjectDiscoverer::ProjectDiscoverer(QNetworkAccessManager* manager, QObject* parent)
    : ProjectDiscoverer(parent)
{
    m_manager = manager;
}

ProjectDiscoverer::~ProjectDiscoverer() = default;

std::map<int, QString> ProjectDiscoverer::PackageKeys()
{
    static const std::map<int, QString> keys = {
        {IdRole, "id"},
        {Md5Role, "md5"},
        {NameRole, "name"},
        {DisplayNameRole, "display_name"},
        {DescriptionRole, "description"},
        {CoverUrlRole, "cover_url"},
        {ScreenshotUrlRole, "screenshot_url"},
        {ArchiveUrlRole, "archive_url"},
        {OriginUrlRole, "origin_url"},
        {TypeRole, "type"},
        {StateRole, "state"},
    };
    return keys;
}

void ProjectDiscoverer::SetNetworkAccessManager(QNetworkAccessManager* manager)
{
    if (manager && manager != m_manager)
        m_manager = manager;
}

void ProjectDiscoverer::HandleEntryPoint(const QString& entryPoint, int action)
{
    switch (EntryPointAction(action)) {
    case EntryPointAction::Add:
        if (!entryPoint.isEmpty() && !m_entryPoints.contains(entryPoint) &&
            !m_frozenEntryPoints.contains(entryPoint))
            m_entryPoints.insert(entryPoint);
        break;
    case EntryPointAction::Remove:
        if (!entryPoint.isEmpty() && !m_frozenEntryPoints.contains(entryPoint)) {
            m_entryPoints.remove(entryPoint);
            emit RemoveRequested(QUrl(entryPoint, QUrl::TolerantMode));
        }
        break;
    case EntryPointAction::DiscoverOne:
        DiscoverEntry(entryPoint);
        break;
    case EntryPointAction::DiscoverAll: {
        const QSet<QString> all = m_entryPoints;
        for (const QString& point : all)
            HandleEntryPoint(point, int(EntryPointAction::DiscoverOne));
        break;
    }
    case EntryPointAction::Freeze:
        if (!entryPoint.isEmpty())
            m_frozenEntryPoints.insert(entryPoint);
        break;
    case EntryPointAction::Unfreeze:
        if (!entryPoint.isEmpty())
            m_frozenEntryPoints.remove(entryPoint);
        break;
    }
}

void ProjectDiscoverer::DiscoverEntry(const QString& entryPoint)
{
    const QString trimmed = entryPoint.trimmed();
    if (trimmed.isEmpty())
        return;
    const QString native = QDir::toNativeSeparators(trimmed);
    const QUrl url(trimmed, QUrl::TolerantMode);
    if (url.isLocalFile() || QFileInfo::exists(native))
        DiscoverLocal(native);
    else
        DiscoverRemote(QUrl(entryPoint, QUrl::TolerantMode));
}

template <typename Sink> void ProjectDiscoverer::Scan(const QString& folder, bool withExtra, Sink sink) const
{
    const QString root = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    if (root.isEmpty())
        return;
    const QStringList names = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : names) {
        const QString path = root + "/" + name;
        const QFileInfo cover(path + "/.meta/img.png");
        const QString config = path + "/.meta/config.json";
        const QVariant disableBlock = ReadJsonValue(config, QStringLiteral("disable_block"));
        const QVariant hidden = ReadJsonValue(config, QStringLiteral("is_hide"));
        const QVariant templateId = ReadJsonValue(config, QStringLiteral("template_id"));
        const QVariant text = ReadJsonValue(path + "/.meta/describe.json", QStringLiteral("text"));

        Entry entry;
        entry[IdRole] = templateId;
        entry[Md5Role] = TemplateMd5(JsonText(templateId));
        entry[NameRole] = name;
        entry[DisplayNameRole] = name;
        entry[DescriptionRole] = JsonText(text);
        entry[CoverUrlRole] = cover.isFile() ? cover.absoluteFilePath() : QString();
        entry[ScreenshotUrlRole] = QString();
        if (withExtra)
            entry[LocalExtraRole] = QString();
        entry[ArchiveUrlRole] = path;
        entry[OriginUrlRole] = folder;
        entry[CounterRole] = 0;
        entry[HiddenRole] = hidden;
        entry[TypeRole] = JsonTrue(disableBlock) ? 1 : 0;
        entry[StateRole] = 0;
        sink(entry);
    }
}

QList<ProjectDiscoverer::Entry> ProjectDiscoverer::ScanFolder(const QString& folder) const
{
    QList<Entry> entries;
    Scan(folder, false, [&entries](const Entry& entry) { entries.append(entry); });
    return entries;
}

void ProjectDiscoverer::DiscoverLocal(const QString& folder)
{
    Scan(folder, true, [this](const Entry& entry) { emit EntryDiscovered(entry); });
}

void ProjectDiscoverer::DiscoverRemote(const QUrl& url)
{
    if (!url.isValid()) {
        SetErrorString(QStringLiteral("Invalid Url"));
        return;
    }
    // The project window always sets a manager first; without one there is nothing to ask.
    if (!m_manager) {
        SetErrorString(QStringLiteral("No network access manager"));
        return;
    }
    QNetworkReply* reply = m_manager->get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::errorOccurred, this, &ProjectDiscoverer::OnNetworkError);
    connect(reply, &QNetworkReply::sslErrors, this, &ProjectDiscoverer::OnSslErrors);
    connect(reply, &QNetworkReply::finished, this, &ProjectDiscoverer::OnNetworkFinished);
}

void ProjectDiscoverer::OnNetworkFinished()
{
    QNetworkReply* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    HandleAnswer(reply->readAll());
    reply->deleteLater();
}

void ProjectDiscoverer::HandleAnswer(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (document.isNull() || error.error != QJsonParseError::NoError) {
        SetErrorString(error.errorString());
        return;
    }
    if (document.isObject())
        Offer(document.object());
    else
        Walk(document.array());
}

void ProjectDiscoverer::Walk(const QJsonArray& array)
{
    for (const QJsonValue& value : array) {
        if (value.isObject())
            Offer(value.toObject());
        else if (value.isArray())
            Walk(value.toArray());
    }
}

void ProjectDiscoverer::Offer(const QJsonObject& object)
{
    if (object.contains(PackageKeys().at(IdRole)))
        emit Discovered(object);
}

void ProjectDiscoverer::OnNetworkError(QNetworkReply::NetworkError code)
{
    QNetworkReply* reply = qobject_cast<QNetworkReply*>(sender());
    SetErrorString(QStringLiteral("Network error, code: %1, error: %2")
                       .arg(int(code))
                       .arg(reply ? reply->errorString() : QString()));
}

void ProjectDiscoverer::OnSslErrors(const QList<QSslError>& errors)
{
    QStringList lines{QStringLiteral("SSL Network error: ")};
    for (const QSslError& error : errors)
        lines.append(error.errorString());
    SetErrorString(lines.join('\n'));
}

void ProjectDiscoverer::SetErrorString(const QString& text)
{
    ZELK_LOG_WARNING("%s %s", Q_FUNC_INFO, text.toUtf8().constData());
    m_errorString = text;
    emit ErrorOccurred();
}
