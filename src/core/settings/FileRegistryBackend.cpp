#include "FileRegistryBackend.h"

#include "RegistryFileFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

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

QString FileRegistryBackend::DamagedCopyPath(const QString &filePath) {
    return filePath + QStringLiteral(".damaged");
}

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
    if (m_loaded && stamp == m_stamp)
        return;
    Load(stamp);
}

void FileRegistryBackend::Load(const FileStamp &stamp) {
    MemoryRegistryBackend tree;
    m_loaded = true;
    m_stamp = stamp;
    m_damaged = false;
    m_badLines = 0;
    m_errorString.clear();
    if (stamp.exists) {
        QFile file(m_filePath);
        if (!stamp.isFile || stamp.size > RegistryFileFormat::kMaxFileSize) {
            m_damaged = true;
            m_errorString = QStringLiteral("%1 is not a settings file").arg(m_filePath);
        } else if (!file.open(QIODevice::ReadOnly)) {
            m_damaged = true;
            m_errorString = file.errorString();
        } else {
            const QByteArray data = file.read(RegistryFileFormat::kMaxFileSize + 1);
            if (data.size() > RegistryFileFormat::kMaxFileSize || file.error() != QFile::NoError) {
                m_damaged = true;
                m_errorString = QStringLiteral("%1 could not be read").arg(m_filePath);
            } else {
                m_badLines = RegistryFileFormat::Parse(data, tree);
                if (m_badLines > 0) {
                    m_damaged = true;
                    m_errorString = QStringLiteral("%1: %2 line(s) could not be read")
                                        .arg(m_filePath)
                                        .arg(m_badLines);
                }
            }
        }
    }
    m_tree.Swap(tree);
}

bool FileRegistryBackend::Flush() {
    if (!m_dirty)
        return true;
    if (m_damaged && QFileInfo::exists(m_filePath)) {
        const QString aside = DamagedCopyPath(m_filePath);
        if (QFileInfo::exists(aside))
            QFile::remove(aside);
        if (!QFile::rename(m_filePath, aside)) {
            m_errorString = QStringLiteral("%1 could not be moved aside to %2; it is left as it is")
                                .arg(m_filePath, aside);
            return false;
        }
    }
    m_damaged = false;
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(RegistryFileFormat::Serialise(m_tree)) < 0 ||
        !file.commit()) {
        m_errorString = file.errorString();
        return false;
    }
    m_dirty = false;
    m_errorString.clear();
    m_stamp = CurrentStamp();
    return true;
}

bool FileRegistryBackend::Changed(bool changed) {
    if (changed) {
        m_dirty = true;
        if (m_updateDepth == 0)
            Flush();
    }
    return changed;
}

void FileRegistryBackend::BeginUpdate() {
    Refresh();
    ++m_updateDepth;
}

void FileRegistryBackend::EndUpdate() {
    if (m_updateDepth > 0 && --m_updateDepth == 0)
        Flush();
}

bool FileRegistryBackend::KeyExists(TRootKey root, const QString &keyPath) {
    Refresh();
    return m_tree.KeyExists(root, keyPath);
}

bool FileRegistryBackend::CreateKey(TRootKey root, const QString &keyPath) {
    Refresh();
    if (m_tree.KeyExists(root, keyPath))
        return true;
    return Changed(m_tree.CreateKey(root, keyPath));
}

bool FileRegistryBackend::DeleteKey(TRootKey root, const QString &keyPath) {
    Refresh();
    return Changed(m_tree.DeleteKey(root, keyPath));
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
    return Changed(m_tree.WriteValue(root, keyPath, name, value));
}

bool FileRegistryBackend::DeleteValue(TRootKey root, const QString &keyPath, const QString &name) {
    Refresh();
    return Changed(m_tree.DeleteValue(root, keyPath, name));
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
    return Changed(m_tree.MoveKey(root, oldPath, newPath));
}

bool FileRegistryBackend::RenameValue(TRootKey root, const QString &keyPath, const QString &oldName,
                                      const QString &newName) {
    Refresh();
    return Changed(m_tree.RenameValue(root, keyPath, oldName, newName));
}
