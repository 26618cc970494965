#pragma once

// The base of an editable document: its id, file path, MIME type, display names and auto-save
// file, with signals for their changes, and the operations a concrete document fills in.

#include "kernel/id.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

namespace base {

class Document : public QObject
{
    Q_OBJECT

public:
    explicit Document(QObject* parent = nullptr);
    // Deletes the recorded auto-save file from the disk first.
    ~Document() override;

    // The document's contents read from data; the base reads nothing.
    virtual bool SetContents(const QByteArray& data);
    // Writes the document to fileName; the base saves nothing.
    virtual bool Save(const QString& fileName, bool autoSave);
    // The document's contents; the base has none.
    virtual QByteArray Contents() const;
    // Reloads the document, reporting why it failed in errorText; the base cannot reload.
    virtual bool Reload(QString& errorText);
    virtual void SetFilePath(const QString& filePath);
    // False without a path; otherwise whether the file there is not writable (or does not exist).
    virtual bool IsFileReadOnly() const;
    virtual bool IsModified() const;
    virtual bool IsSaveAsAllowed() const;
    virtual bool ShouldAutoSave() const;
    // Tells the document that its file changed on disk; the base ignores it.
    virtual void CheckPermissions();

    Id id() const;
    void SetId(Id id);

    QString MimeType() const;
    void SetMimeType(const QString& mimeType);
    QString FilePath() const;

    QString DisplayName() const;
    void SetDefaultDisplayName(const QString& name);
    QString PreferredDisplayName() const;
    void SetPreferredDisplayName(const QString& name);

    // Saves into fileName as an auto-save; on success the file becomes the document's auto-save file.
    bool AutoSave(const QString& fileName);
    void SetRestoredFrom(const QString& fileName);
    bool IsRestored() const;
    void RemoveAutoSaveFile();
    QString AutoSaveFile() const;

    bool IsTemporary() const;
    void SetTemporary(bool on);
    bool IsSuspendAllowed() const;
    void SetSuspendAllowed(bool on);

signals:
    void changed();
    void contentsChanged();
    void mimeTypeChanged();
    void aboutToReload();
    void reloadFinished(bool success);
    void filePathChanged(const QString& oldName, const QString& newName);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace base
