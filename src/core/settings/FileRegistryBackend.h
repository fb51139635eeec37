#pragma once

#include "MemoryRegistryBackend.h"

#include <QDateTime>
#include <QString>

// The registry of platforms that have none: a per-user text file (RegistryFileFormat) that keeps
// every value's kind.
//
// The parsed file is kept in memory and read again whenever the file on disk changes (size or
// modification time), so that a read sees what another instance wrote without parsing the file
// on every call. Every change is written at once (or at the end of an update), safely replaced
// through QSaveFile; a failed write keeps the change in memory and is tried again with the next
// one.
//
// A file that cannot be read whole (unreadable, too large, or with lines that do not parse) is
// never overwritten: before the first write it is moved aside to DamagedCopyPath(), and what
// could be read of it is written back. When it cannot be moved aside, nothing is written.
class FileRegistryBackend : public RegistryBackend {
public:
    explicit FileRegistryBackend(const QString &filePath = DefaultFilePath());
    ~FileRegistryBackend() override;

    // "Korvane/Cuvarium.conf" in the user's configuration folder.
    static QString DefaultFilePath();
    static QString DamagedCopyPath(const QString &filePath);

    QString FilePath() const { return m_filePath; }
    // Writes pending changes now; true when the file holds everything this instance knows.
    bool Flush();
    bool HasUnsavedChanges() const { return m_dirty; }
    // Lines of the last file read that could not be understood.
    int BadLineCount() const { return m_badLines; }
    // The last failure to read or write the file, empty when there was none.
    QString ErrorString() const { return m_errorString; }

    bool KeyExists(TRootKey root, const QString &keyPath) override;
    bool CreateKey(TRootKey root, const QString &keyPath) override;
    bool DeleteKey(TRootKey root, const QString &keyPath) override;
    bool ValueExists(TRootKey root, const QString &keyPath, const QString &name) override;
    RegistryValue ReadValue(TRootKey root, const QString &keyPath, const QString &name) override;
    bool WriteValue(TRootKey root, const QString &keyPath, const QString &name,
                    const RegistryValue &value) override;
    bool DeleteValue(TRootKey root, const QString &keyPath, const QString &name) override;
    QStringList ValueNames(TRootKey root, const QString &keyPath) override;
    QStringList SubKeyNames(TRootKey root, const QString &keyPath) override;
    bool MoveKey(TRootKey root, const QString &oldPath, const QString &newPath) override;
    bool RenameValue(TRootKey root, const QString &keyPath, const QString &oldName,
                     const QString &newName) override;
    void BeginUpdate() override;
    void EndUpdate() override;

private:
    struct FileStamp {
        bool exists = false;
        bool isFile = false;
        qint64 size = 0;
        QDateTime modified;
        bool operator==(const FileStamp &other) const = default;
    };

    FileStamp CurrentStamp() const;
    void Refresh();
    void Load(const FileStamp &stamp);
    bool Changed(bool changed);

    QString m_filePath;
    MemoryRegistryBackend m_tree;
    FileStamp m_stamp;
    bool m_loaded = false;
    bool m_dirty = false;
    bool m_damaged = false;
    int m_updateDepth = 0;
    int m_badLines = 0;
    QString m_errorString;
};
