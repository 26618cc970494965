#pragma once

// Finds game projects and game templates for the project window. Entry points are folders, whose
// subfolders are one project each (described by their ".meta" folder and reported through
// EntryDiscovered), or web addresses, whose JSON answer's objects with an "id" are reported whole
// through Discovered. Failures go to ErrorOccurred; the last one is kept as the error text.

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QSet>
#include <QSslError>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <map>

class QNetworkAccessManager;

class ProjectDiscoverer : public QObject
{
    Q_OBJECT

public:
    using Entry = QHash<int, QVariant>;

    enum class EntryPointAction
    {
        Add = 0,
        Remove = 1,
        DiscoverOne = 2,
        DiscoverAll = 3,
        Freeze = 4,
        Unfreeze = 5,
    };

    // Record roles; the table of their package keys is PackageKeys.
    enum Role
    {
        IdRole = 0,
        Md5Role = 1,
        NameRole = 2,
        DisplayNameRole = 3,
        DescriptionRole = 4,
        CoverUrlRole = 5,
        ScreenshotUrlRole = 6,
        LocalExtraRole = 7,
        ArchiveUrlRole = 8,
        OriginUrlRole = 9,
        CounterRole = 10,
        HiddenRole = 11,
        TypeRole = 12,
        StateRole = 13,
    };

    explicit ProjectDiscoverer(QObject* parent = nullptr);
    ProjectDiscoverer(QNetworkAccessManager* manager, QObject* parent = nullptr);
    ~ProjectDiscoverer() override;

    // The role -> JSON key table of packages (a copy).
    static std::map<int, QString> PackageKeys();

    void SetNetworkAccessManager(QNetworkAccessManager* manager);
    QNetworkAccessManager* NetworkAccessManager() const { return m_manager; }

    void AddEntryPoint(const QString& entryPoint) { Handle(entryPoint, EntryPointAction::Add); }
    void RemoveEntryPoint(const QString& entryPoint) { Handle(entryPoint, EntryPointAction::Remove); }
    void DiscoverEntryPoint(const QString& entryPoint) { Handle(entryPoint, EntryPointAction::DiscoverOne); }
    void FreezeEntryPoint(const QString& entryPoint) { Handle(entryPoint, EntryPointAction::Freeze); }
    void UnfreezeEntryPoint(const QString& entryPoint) { Handle(entryPoint, EntryPointAction::Unfreeze); }
    void DiscoverAll() { Handle(QString(), EntryPointAction::DiscoverAll); }

    // The folder's records, without signals (and without role 7).
    QList<Entry> ScanFolder(const QString& folder) const;

    QSet<QString> EntryPoints() const { return m_entryPoints; }
    QString ErrorString() const { return m_errorString; }
    // Logs the text, keeps it as the error text and emits ErrorOccurred.
    void SetErrorString(const QString& text);

signals:
    void Discovered(const QJsonObject& package);
    void EntryDiscovered(const QHash<int, QVariant>& values);
    void RemoveRequested(const QUrl& entryPoint);
    void ErrorOccurred();

public slots:
    // Registers the entry point; it is scanned by a later discovery.
    void Discover(const QString& entryPoint) { AddEntryPoint(entryPoint); }
    void OnNetworkFinished();
    void OnNetworkError(QNetworkReply::NetworkError code);
    void OnSslErrors(const QList<QSslError>& errors);

protected:
    virtual void HandleEntryPoint(const QString& entryPoint, int action);
    virtual void DiscoverLocal(const QString& folder);
    virtual void DiscoverRemote(const QUrl& url);

private:
    void Handle(const QString& entryPoint, EntryPointAction action)
    {
        HandleEntryPoint(entryPoint, int(action));
    }
    void DiscoverEntry(const QString& entryPoint);
    // Scans the folder, giving each record to sink.
    template <typename Sink> void Scan(const QString& folder, bool withExtra, Sink sink) const;
    void HandleAnswer(const QByteArray& body);
    void Offer(const QJsonObject& object);
    void Walk(const QJsonArray& array);

    QSet<QString> m_entryPoints;
    QSet<QString> m_frozenEntryPoints;
    QString m_errorString;
    QNetworkAccessManager* m_manager = nullptr;
};
