#include "kernel/document.h"

#include "utils/qt_art.h"

#include <QFile>
#include <QFileInfo>

namespace base {

struct Document::Private
{
    QString mimeType;
    QString filePath;
    QString defaultDisplayName;
    QString preferredDisplayName;
    QString autoSaveFile;
    Id m_id;
    bool temporary = false;
    bool restored = false;
    bool suspendAllowed = false;
};

Document::Document(QObject* parent) : QObject(parent), d(std::make_unique<Private>()) {}

Document::~Document()
{
    RemoveAutoSaveFile();
}

bool Document::SetContents(const QByteArray&)
{
    return false;
}

bool Document::Save(const QString&, bool)
{
    return false;
}

QByteArray Document::Contents() const
{
    return QByteArray();
}

bool Document::Reload(QString&)
{
    return false;
}

void Document::SetFilePath(const QString& filePath)
{
    if (d->filePath == filePath)
        return;
    const QString old = d->filePath;
    d->filePath = filePath;
    emit filePathChanged(old, filePath);
    emit changed();
}

bool Document::IsFileReadOnly() const
{
    if (d->filePath.isEmpty())
        return false;
    return !QFileInfo(d->filePath).isWritable();
}

bool Document::IsModified() const
{
    return false;
}

bool Document::IsSaveAsAllowed() const
{
    return false;
}

bool Document::ShouldAutoSave() const
{
    return false;
}

void Document::CheckPermissions() {}

Id Document::id() const
{
    if (!d->m_id.isValid())
        utils::SoftAssert("d->m_id.isValid()");
    return d->m_id;
}

void Document::SetId(Id id)
{
    d->m_id = id;
}

QString Document::MimeType() const
{
    return d->mimeType;
}

void Document::SetMimeType(const QString& mimeType)
{
    if (d->mimeType == mimeType)
        return;
    d->mimeType = mimeType;
    emit mimeTypeChanged();
}

QString Document::FilePath() const
{
    return d->filePath;
}

QString Document::DisplayName() const
{
    return d->preferredDisplayName.isEmpty() ? d->defaultDisplayName : d->preferredDisplayName;
}

void Document::SetDefaultDisplayName(const QString& name)
{
    if (d->defaultDisplayName == name)
        return;
    d->defaultDisplayName = name;
    emit changed();
}

QString Document::PreferredDisplayName() const
{
    return d->preferredDisplayName;
}

void Document::SetPreferredDisplayName(const QString& name)
{
    d->preferredDisplayName = name;
}

bool Document::AutoSave(const QString& fileName)
{
    if (!Save(fileName, true))
        return false;
    d->autoSaveFile = fileName;
    return true;
}

void Document::SetRestoredFrom(const QString& fileName)
{
    d->autoSaveFile = fileName;
    d->restored = true;
}

bool Document::IsRestored() const
{
    return d->restored;
}

void Document::RemoveAutoSaveFile()
{
    if (d->autoSaveFile.isEmpty())
        return;
    QFile::remove(d->autoSaveFile);
    d->autoSaveFile.clear();
    d->restored = false;
}

QString Document::AutoSaveFile() const
{
    return d->autoSaveFile;
}

bool Document::IsTemporary() const
{
    return d->temporary;
}

void Document::SetTemporary(bool on)
{
    d->temporary = on;
}

bool Document::IsSuspendAllowed() const
{
    return d->suspendAllowed;
}

void Document::SetSuspendAllowed(bool on)
{
    d->suspendAllowed = on;
}

} // namespace base
