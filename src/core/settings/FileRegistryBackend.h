#pragma once

#include "MemoryRegistryBackend.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The registry of platforms that have none: a per-user text file (RegistryFileFormat) that keeps
// every value's kind.
//
// The parsed file is kept in memory and read again whenever the file on disk changes (size or
// modification time), so that a read sees what another instance wrote without parsing the file
// on every call. Every change is written at once (or at the end of an update).
//
// Several instances of the program share the file. A write takes a lock file beside it
// (QLockFile), reads the file as it is then, applies only the changes this instance made since
// its last write, and replaces the file durably (DurableSaveFile) before it lets go of the lock,
// so that no instance loses another's values and no reader sees a half-written file. A failed
// write keeps the changes in memory and tries them again with the next one.
//
// A file that cannot be read whole (unreadable, too large, or with lines that do not parse) is
// never overwritten: before the first write it is moved aside under a name of its own
// (DamagedCopies(), the newest kMaxDamagedCopies kept), and what could be read of it is written
// back. When it cannot be moved aside, nothing is written.
class FileRegistryBackend : public RegistryBackend {
public:
    explicit FileRegistryBackend(const QString &filePath = DefaultFilePath());
    ~FileRegistryBackend() override;

    static constexpr int kMaxDamagedCopies = 5;
    // How long a write waits for another instance's write to end.
    static constexpr int kLockWaitMs = 10000;

    // "Korvane/Cuvarium.conf" in the user's configuration folder.
    static QString DefaultFilePath();
    // The copies of damaged files set aside beside the file, newest first.
    static QStringList DamagedCopies(const QString &filePath);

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

    // One change made by this instance, applied again to the file as it is at the next write.
    struct Change {
        enum class Kind { CreateKey, DeleteKey, WriteValue, DeleteValue, MoveKey, RenameValue };
        Kind kind;
        TRootKey root;
        QString keyPath;
        QString name;  // the value's name, the new key path of MoveKey
        QString other; // the new name of RenameValue
        RegistryValue value;
    };

    struct ReadOutcome {
        bool damaged = false;
        int badLines = 0;
        QString errorString;
    };

    FileStamp CurrentStamp() const;
    void Refresh();
    void Load(const FileStamp &stamp);
    ReadOutcome ReadInto(const FileStamp &stamp, MemoryRegistryBackend &tree) const;
    bool SetDamagedFileAside();
    static void Apply(const Change &change, MemoryRegistryBackend &tree);
    bool Changed(bool changed, Change change);

    QString m_filePath;
    MemoryRegistryBackend m_tree;
    QList<Change> m_changes; // since the last write
    FileStamp m_stamp;
    bool m_loaded = false;
    bool m_dirty = false;
    bool m_damaged = false;
    int m_updateDepth = 0;
    int m_badLines = 0;
    QString m_errorString;
};
