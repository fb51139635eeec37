/*
 * Keeps settings in a text file, with a tree in memory that is reloaded whenever the file's stamp
 * changes and no changes are pending. Each change that alters the tree is applied to m_tree at
 * once and recorded in m_changes. Flush runs after each change, or at the end of the outermost
 * BeginUpdate/EndUpdate pair. Under a lock file it rereads the file, replays the recorded changes
 * on top and writes the result, so another instance's writes in between are kept. A damaged file
 * is renamed aside before it is rewritten, and only the newest copies are kept.
 */
#include "FileRegistryBackend.h"

#include "RegistryFileFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include "platform/DurableSaveFile.h"

FileRegistryBackend::FileRegistryBackend(const QString &filePath) : m_filePath(filePath) {}

FileRegistryBackend::~FileRegistryBackend() {
    // An update left open by an exception still reaches the file.
    if (m_dirty)
        Flush();
}

QString FileRegistryBackend::DefaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Korvane/Cuvarium.conf");
}

// The pattern is "<name>.damaged-*", sorted by name in reverse, so with the sortable UTC stamp the
// newest copy comes first. Folders are listed too, so that the removal can pass them over.
QStringList FileRegistryBackend::DamagedCopies(const QString &filePath) {
    const QFileInfo info(filePath);
    // The names carry the time they were set aside, so that their order is their age.
    QStringList copies = QDir(info.absolutePath())
                             .entryList({info.fileName() + QStringLiteral(".damaged-*")},
                                        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System,
                                        QDir::Name | QDir::Reversed);
    for (QString &copy : copies)
        copy = info.absolutePath() + QLatin1Char('/') + copy;
    return copies;
}

// Refresh compares this stamp with the one taken at the last load or write to decide whether to
// read the file again.
FileRegistryBackend::FileStamp FileRegistryBackend::CurrentStamp() const {
    const QFileInfo info(m_filePath);
    FileStamp stamp;
    stamp.exists = info.exists();
    if (stamp.exists) {
        stamp.isFile = info.isFile();
        stamp.size = info.size();
        stamp.modified = info.lastModified();
    }
    return stamp;
}

void FileRegistryBackend::Refresh() {
    // Unsaved changes live only here: reading the file again would drop them.
    if (m_dirty)
        return;
    const FileStamp stamp = CurrentStamp();
    // m_loaded ensures the first call always loads, even if the current stamp equals the default
    // one.
    if (m_loaded && stamp == m_stamp)
        return;
    Load(stamp);
}

void FileRegistryBackend::Load(const FileStamp &stamp) {
    // Parsing into a fresh tree and swapping it in replaces m_tree whole. The stamp is stored even
    // for a damaged file, so that file is not read again on every call until it changes.
    MemoryRegistryBackend tree;
    m_loaded = true;
    m_stamp = stamp;
    const ReadOutcome outcome = ReadInto(stamp, tree);
    m_damaged = outcome.damaged;
    m_badLines = outcome.badLines;
    m_errorString = outcome.errorString;
    m_tree.Swap(tree);
}

FileRegistryBackend::ReadOutcome FileRegistryBackend::ReadInto(const FileStamp &stamp,
                                                               MemoryRegistryBackend &tree) const {
    ReadOutcome outcome;
    // A missing file is no error: the tree stays empty and nothing is marked damaged.
    if (!stamp.exists)
        return outcome;
    QFile file(m_filePath);
    // A folder or a file over the limit is not opened at all.
    if (!stamp.isFile || stamp.size > RegistryFileFormat::kMaxFileSize) {
        outcome.damaged = true;
        outcome.errorString = QStringLiteral("%1 is not a settings file").arg(m_filePath);
    } else if (!file.open(QIODevice::ReadOnly)) {
        outcome.damaged = true;
        outcome.errorString = file.errorString();
    } else {
        // Reading one byte past the limit tells a file that grew after the stamp was taken from
        // one exactly at the limit.
        const QByteArray data = file.read(RegistryFileFormat::kMaxFileSize + 1);
        if (data.size() > RegistryFileFormat::kMaxFileSize || file.error() != QFile::NoError) {
            outcome.damaged = true;
            outcome.errorString = QStringLiteral("%1 could not be read").arg(m_filePath);
        } else {
            outcome.badLines = RegistryFileFormat::Parse(data, tree);
            if (outcome.badLines > 0) {
                outcome.damaged = true;
                outcome.errorString = QStringLiteral("%1: %2 line(s) could not be read")
                                          .arg(m_filePath)
                                          .arg(outcome.badLines);
            }
        }
    }
    return outcome;
}

bool FileRegistryBackend::SetDamagedFileAside() {
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
    QString aside = m_filePath + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = m_filePath +
                QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n, 3, 10, QLatin1Char('0'));
    // When the rename fails, Flush returns false and the changes stay pending; the damaged file is
    // not overwritten.
    if (!QFile::rename(m_filePath, aside)) {
        m_errorString = QStringLiteral("%1 could not be moved aside to %2; it is left as it is")
                            .arg(m_filePath, aside);
        return false;
    }
    // Only the newest few are kept; an older copy that is a folder is left alone.
    const QStringList copies = DamagedCopies(m_filePath);
    // The copies are newest first, so those from index kMaxDamagedCopies onward are the oldest.
    for (qsizetype i = kMaxDamagedCopies; i < copies.size(); ++i) {
        if (QFileInfo(copies[i]).isFile())
            QFile::remove(copies[i]);
    }
    return true;
}

void FileRegistryBackend::Apply(const Change &change, MemoryRegistryBackend &tree) {
    // A change that no longer fits what another instance left (a key it removed) is dropped.
    switch (change.kind) {
    case Change::Kind::CreateKey:
        tree.CreateKey(change.root, change.keyPath);
        break;
    case Change::Kind::DeleteKey:
        tree.DeleteKey(change.root, change.keyPath);
        break;
    case Change::Kind::WriteValue:
        tree.WriteValue(change.root, change.keyPath, change.name, change.value);
        break;
    case Change::Kind::DeleteValue:
        tree.DeleteValue(change.root, change.keyPath, change.name);
        break;
    case Change::Kind::MoveKey:
        tree.MoveKey(change.root, change.keyPath, change.name);
        break;
    case Change::Kind::RenameValue:
        tree.RenameValue(change.root, change.keyPath, change.name, change.other);
        break;
    }
}

bool FileRegistryBackend::Flush() {
    if (!m_dirty)
        return true;
    // The folder is created for a first write; the lock file sits beside the settings file.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QLockFile lock(m_filePath + QStringLiteral(".lock"));
    // On timeout m_dirty stays set. Refresh then keeps the unsaved tree, and the next change or
    // EndUpdate tries the write again.
    if (!lock.tryLock(kLockWaitMs)) {
        m_errorString =
            QStringLiteral("%1 is being written by another instance; the changes are kept for "
                           "the next write")
                .arg(m_filePath);
        return false;
    }
    // The file as it is now, with this instance's changes on top of it.
    MemoryRegistryBackend merged;
    const FileStamp stamp = CurrentStamp();
    // Reading the file again under the lock, rather than writing m_tree as it is, keeps values
    // another instance wrote after this one last loaded.
    const ReadOutcome outcome = ReadInto(stamp, merged);
    if (outcome.damaged && stamp.exists && !SetDamagedFileAside())
        return false;
    // The changes are replayed in the order they were made, so a later write to the same value
    // wins.
    for (const Change &change : std::as_const(m_changes))
        Apply(change, merged);
    QString reason;
    if (!WriteFileDurably(m_filePath, RegistryFileFormat::Serialise(merged), &reason)) {
        m_errorString = QStringLiteral("%1 could not be written: %2").arg(m_filePath, reason);
        return false;
    }
    // m_tree becomes what was written. The stamp is taken after the write, so the next Refresh
    // does not reload this instance's own file.
    m_tree.Swap(merged);
    m_changes.clear();
    m_dirty = false;
    m_damaged = false;
    m_badLines = 0;
    m_errorString.clear();
    m_loaded = true;
    m_stamp = CurrentStamp();
    return true;
}

// Only changes that altered the tree are recorded. Outside an update each one is written at once;
// inside, they wait for the outermost EndUpdate.
bool FileRegistryBackend::Changed(bool changed, Change change) {
    if (changed) {
        m_changes.append(std::move(change));
        m_dirty = true;
        if (m_updateDepth == 0)
            Flush();
    }
    return changed;
}

void FileRegistryBackend::BeginUpdate() {
    // Loads any newer file before changes start to gather, since pending changes block any further
    // reload.
    Refresh();
    ++m_updateDepth;
}

void FileRegistryBackend::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate, at depth 0, does nothing.
    if (m_updateDepth > 0 && --m_updateDepth == 0)
        Flush();
}

bool FileRegistryBackend::KeyExists(TRootKey root, const QString &keyPath) {
    Refresh();
    return m_tree.KeyExists(root, keyPath);
}

bool FileRegistryBackend::CreateKey(TRootKey root, const QString &keyPath) {
    Refresh();
    // An existing key returns true without recording a change, so nothing is written.
    if (m_tree.KeyExists(root, keyPath))
        return true;
    return Changed(m_tree.CreateKey(root, keyPath),
                   {Change::Kind::CreateKey, root, keyPath, {}, {}, {}});
}

bool FileRegistryBackend::DeleteKey(TRootKey root, const QString &keyPath) {
    Refresh();
    return Changed(m_tree.DeleteKey(root, keyPath),
                   {Change::Kind::DeleteKey, root, keyPath, {}, {}, {}});
}

bool FileRegistryBackend::ValueExists(TRootKey root, const QString &keyPath, const QString &name) {
    Refresh();
    return m_tree.ValueExists(root, keyPath, name);
}

RegistryValue FileRegistryBackend::ReadValue(TRootKey root, const QString &keyPath,
                                             const QString &name) {
    Refresh();
    return m_tree.ReadValue(root, keyPath, name);
}

bool FileRegistryBackend::WriteValue(TRootKey root, const QString &keyPath, const QString &name,
                                     const RegistryValue &value) {
    Refresh();
    // Writing what is already there leaves the file alone.
    if (!value.IsMissing() && m_tree.ReadValue(root, keyPath, name) == value)
        return true;
    return Changed(m_tree.WriteValue(root, keyPath, name, value),
                   {Change::Kind::WriteValue, root, keyPath, name, {}, value});
}

bool FileRegistryBackend::DeleteValue(TRootKey root, const QString &keyPath, const QString &name) {
    Refresh();
    return Changed(m_tree.DeleteValue(root, keyPath, name),
                   {Change::Kind::DeleteValue, root, keyPath, name, {}, {}});
}

QStringList FileRegistryBackend::ValueNames(TRootKey root, const QString &keyPath) {
    Refresh();
    return m_tree.ValueNames(root, keyPath);
}

QStringList FileRegistryBackend::SubKeyNames(TRootKey root, const QString &keyPath) {
    Refresh();
    return m_tree.SubKeyNames(root, keyPath);
}

bool FileRegistryBackend::MoveKey(TRootKey root, const QString &oldPath, const QString &newPath) {
    Refresh();
    // The new path travels in the change's name field, where Apply reads it for MoveKey.
    return Changed(m_tree.MoveKey(root, oldPath, newPath),
                   {Change::Kind::MoveKey, root, oldPath, newPath, {}, {}});
}

bool FileRegistryBackend::RenameValue(TRootKey root, const QString &keyPath, const QString &oldName,
                                      const QString &newName) {
    Refresh();
    return Changed(m_tree.RenameValue(root, keyPath, oldName, newName),
                   {Change::Kind::RenameValue, root, keyPath, oldName, newName, {}});
}
