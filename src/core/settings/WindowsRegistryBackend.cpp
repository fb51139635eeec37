/*
 * Implements RegistryBackend on the Win32 registry API and is built only on Windows. Each method
 * splits its path with SplitKeyPath and opens the key it needs through OpenKey, which closes it on
 * scope exit; an empty path means the root hive itself. Strings are stored as UTF-16 with a
 * terminator, DWORDs as four bytes, and other kinds as raw bytes with their native type. MoveKey
 * and RenameValue copy first and delete second, so a failure between the steps can leave both
 * copies.
 */
#include "WindowsRegistryBackend.h"

#ifdef Q_OS_WIN

#include <qt_windows.h>

#include <string>
#include <vector>

namespace {

// No registry value the store reads comes near this; a larger one is not read.
constexpr DWORD kMaxValueSize = 16 * 1024 * 1024;

// An enum value not listed falls back to HKEY_CURRENT_USER.
HKEY RootHandle(TRootKey root) {
    switch (root) {
    case TRootKey::hkClassesRoot:
        return HKEY_CLASSES_ROOT;
    case TRootKey::hkCurrentConfig:
        return HKEY_CURRENT_CONFIG;
    case TRootKey::hkCurrentUser:
        return HKEY_CURRENT_USER;
    case TRootKey::hkDynData:
        return HKEY_DYN_DATA;
    case TRootKey::hkLocalMachine:
        return HKEY_LOCAL_MACHINE;
    case TRootKey::hkPerformanceData:
        return HKEY_PERFORMANCE_DATA;
    case TRootKey::hkUsers:
        return HKEY_USERS;
    }
    return HKEY_CURRENT_USER;
}

std::wstring NativePath(const QStringList &pieces) {
    return pieces.join(QLatin1Char('\\')).toStdWString();
}

std::wstring NativeName(const QString &name) {
    return name.toStdWString();
}

// An open key, closed when it goes; a root is used as it is and never closed.
class OpenKey {
public:
    // An empty path yields the root handle, which is not owned. A failed open leaves the handle
    // null, so the object tests false. Copying is deleted so that an owned handle is closed
    // exactly once.
    OpenKey(TRootKey root, const QStringList &pieces, REGSAM access) {
        if (pieces.isEmpty()) {
            m_key = RootHandle(root);
            return;
        }
        HKEY key = nullptr;
        if (RegOpenKeyExW(RootHandle(root), NativePath(pieces).c_str(), 0, access, &key) ==
            ERROR_SUCCESS) {
            m_key = key;
            m_owned = true;
        }
    }
    ~OpenKey() {
        if (m_owned)
            RegCloseKey(m_key);
    }
    OpenKey(const OpenKey &) = delete;
    OpenKey &operator=(const OpenKey &) = delete;

    explicit operator bool() const { return m_key != nullptr; }
    HKEY Handle() const { return m_key; }

private:
    HKEY m_key = nullptr;
    bool m_owned = false;
};

// RegCreateKeyExW creates every missing level of the path and opens levels that already exist; the
// handle is closed at once. An empty path is the root, which always exists.
bool CreateLevels(TRootKey root, const QStringList &pieces) {
    if (pieces.isEmpty())
        return true;
    HKEY key = nullptr;
    if (RegCreateKeyExW(RootHandle(root), NativePath(pieces).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Compares piece by piece without regard to case, as registry names do. Example: inner A\B\C
// against outer a\b is inside. MoveKey uses this to refuse moving a key into its own subtree.
bool IsInside(const QStringList &inner, const QStringList &outer) {
    if (inner.size() < outer.size())
        return false;
    for (qsizetype i = 0; i < outer.size(); ++i) {
        if (inner.at(i).compare(outer.at(i), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// Integer division drops a trailing odd byte. The loop strips every trailing NUL, so a doubled
// terminator goes too.
QString TextFromBytes(const std::vector<BYTE> &data) {
    QString text = QString::fromWCharArray(reinterpret_cast<const wchar_t *>(data.data()),
                                           qsizetype(data.size() / sizeof(wchar_t)));
    // The stored terminator is not part of the text; a value may also lack it.
    while (text.endsWith(QChar(0)))
        text.chop(1);
    return text;
}

} // namespace

// A key that exists but refuses read access counts as absent. An empty path is the root and always
// counts as present.
bool WindowsRegistryBackend::KeyExists(TRootKey root, const QString &keyPath) {
    return bool(OpenKey(root, SplitKeyPath(keyPath), KEY_READ));
}

bool WindowsRegistryBackend::CreateKey(TRootKey root, const QString &keyPath) {
    return CreateLevels(root, SplitKeyPath(keyPath));
}

// An empty path is refused, so a root hive is never deleted. RegDeleteTreeW clears the key's
// subkeys and values, and its result is ignored; RegDeleteKeyW then removes the key. If that
// fails, the key is reopened, and it counts as deleted when it can no longer be opened. Deleting a
// key that was never there therefore returns true.
bool WindowsRegistryBackend::DeleteKey(TRootKey root, const QString &keyPath) {
    QStringList pieces = SplitKeyPath(keyPath);
    if (pieces.isEmpty())
        return false;
    const std::wstring last = NativeName(pieces.takeLast());
    const OpenKey parent(root, pieces, KEY_READ | KEY_WRITE | DELETE);
    if (!parent)
        return false;
    RegDeleteTreeW(parent.Handle(), last.c_str());
    // The tree is gone; the key itself too, unless the system kept it.
    if (RegDeleteKeyW(parent.Handle(), last.c_str()) == ERROR_SUCCESS)
        return true;
    HKEY check = nullptr;
    if (RegOpenKeyExW(parent.Handle(), last.c_str(), 0, KEY_READ, &check) == ERROR_SUCCESS) {
        RegCloseKey(check);
        return false;
    }
    return true;
}

bool WindowsRegistryBackend::ValueExists(TRootKey root, const QString &keyPath,
                                         const QString &name) {
    const OpenKey key(root, SplitKeyPath(keyPath), KEY_QUERY_VALUE);
    return key && RegQueryValueExW(key.Handle(), NativeName(name).c_str(), nullptr, nullptr,
                                   nullptr, nullptr) == ERROR_SUCCESS;
}

// The first query only learns the type and size, and anything over kMaxValueSize is rejected. A
// failure of any kind returns a default-constructed RegistryValue.
RegistryValue WindowsRegistryBackend::ReadValue(TRootKey root, const QString &keyPath,
                                                const QString &name) {
    const OpenKey key(root, SplitKeyPath(keyPath), KEY_QUERY_VALUE);
    if (!key)
        return {};
    const std::wstring nativeName = NativeName(name);
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key.Handle(), nativeName.c_str(), nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS ||
        size > kMaxValueSize)
        return {};
    std::vector<BYTE> data;
    LSTATUS status = ERROR_MORE_DATA;
    // The value may grow between the two calls: ask again with the new size.
    for (int attempt = 0; attempt < 4 && status == ERROR_MORE_DATA; ++attempt) {
        if (size > kMaxValueSize)
            return {};
        data.resize(size);
        status = RegQueryValueExW(key.Handle(), nativeName.c_str(), nullptr, &type,
                                  data.empty() ? nullptr : data.data(), &size);
    }
    if (status != ERROR_SUCCESS)
        return {};
    data.resize(size);
    const QByteArray bytes(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()));
    switch (type) {
    case REG_SZ:
        return RegistryValue::String(TextFromBytes(data));
    case REG_EXPAND_SZ:
        return RegistryValue::ExpandString(TextFromBytes(data));
    // A REG_DWORD whose data is not exactly four bytes is kept as Other, with its bytes and type.
    case REG_DWORD:
        if (data.size() == sizeof(DWORD)) {
            DWORD number = 0;
            memcpy(&number, data.data(), sizeof number);
            return RegistryValue::DWord(number);
        }
        return RegistryValue::Other(type, bytes);
    case REG_BINARY:
        return RegistryValue::Binary(bytes);
    default:
        return RegistryValue::Other(type, bytes);
    }
}

// The key must already exist, because it is only opened, never created. A value of kind None
// writes nothing and returns false.
bool WindowsRegistryBackend::WriteValue(TRootKey root, const QString &keyPath, const QString &name,
                                        const RegistryValue &value) {
    const OpenKey key(root, SplitKeyPath(keyPath), KEY_SET_VALUE);
    if (!key)
        return false;
    const std::wstring nativeName = NativeName(name);
    LSTATUS status = ERROR_INVALID_PARAMETER;
    switch (value.kind) {
    case RegistryValueKind::String:
    case RegistryValueKind::ExpandString: {
        const std::wstring text = value.text.toStdWString();
        status = RegSetValueExW(key.Handle(), nativeName.c_str(), 0,
                                value.kind == RegistryValueKind::String ? REG_SZ : REG_EXPAND_SZ,
                                reinterpret_cast<const BYTE *>(text.c_str()),
                                DWORD((text.size() + 1) * sizeof(wchar_t)));
        break;
    }
    case RegistryValueKind::DWord: {
        const DWORD number = value.number;
        status = RegSetValueExW(key.Handle(), nativeName.c_str(), 0, REG_DWORD,
                                reinterpret_cast<const BYTE *>(&number), sizeof number);
        break;
    }
    case RegistryValueKind::Binary:
    case RegistryValueKind::Other:
        status = RegSetValueExW(
            key.Handle(), nativeName.c_str(), 0,
            value.kind == RegistryValueKind::Binary ? REG_BINARY : DWORD(value.otherType),
            reinterpret_cast<const BYTE *>(value.bytes.constData()), DWORD(value.bytes.size()));
        break;
    case RegistryValueKind::None:
        break;
    }
    return status == ERROR_SUCCESS;
}

bool WindowsRegistryBackend::DeleteValue(TRootKey root, const QString &keyPath,
                                         const QString &name) {
    const OpenKey key(root, SplitKeyPath(keyPath), KEY_SET_VALUE);
    return key && RegDeleteValueW(key.Handle(), NativeName(name).c_str()) == ERROR_SUCCESS;
}

// The length is reset on each pass because RegEnumValueW overwrites it with the length of the name
// it found. The loop stops at the first status other than success, so an error partway through
// returns the names gathered so far.
QStringList WindowsRegistryBackend::ValueNames(TRootKey root, const QString &keyPath) {
    QStringList names;
    const OpenKey key(root, SplitKeyPath(keyPath), KEY_QUERY_VALUE);
    if (!key)
        return names;
    // Value names are at most 16383 characters.
    std::vector<wchar_t> buffer(16384);
    for (DWORD index = 0;; ++index) {
        DWORD length = DWORD(buffer.size());
        const LSTATUS status = RegEnumValueW(key.Handle(), index, buffer.data(), &length, nullptr,
                                             nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS)
            break;
        names.append(QString::fromWCharArray(buffer.data(), qsizetype(length)));
    }
    return names;
}

// Same pattern as ValueNames, with the shorter key-name limit.
QStringList WindowsRegistryBackend::SubKeyNames(TRootKey root, const QString &keyPath) {
    QStringList names;
    const OpenKey key(root, SplitKeyPath(keyPath), KEY_ENUMERATE_SUB_KEYS);
    if (!key)
        return names;
    // Key names are at most 255 characters.
    std::vector<wchar_t> buffer(256);
    for (DWORD index = 0;; ++index) {
        DWORD length = DWORD(buffer.size());
        const LSTATUS status = RegEnumKeyExW(key.Handle(), index, buffer.data(), &length, nullptr,
                                             nullptr, nullptr, nullptr);
        if (status != ERROR_SUCCESS)
            break;
        names.append(QString::fromWCharArray(buffer.data(), qsizetype(length)));
    }
    return names;
}

// Refuses an empty path on either side, a destination inside the source (the copy would run into
// itself), and a destination that already exists. The target is opened in an inner scope so that
// its handle is closed before DeleteKey runs. A failed copy removes the target key, but not any
// parent levels that CreateLevels added. After a successful copy, the result is that of deleting
// the old key.
bool WindowsRegistryBackend::MoveKey(TRootKey root, const QString &oldPath,
                                     const QString &newPath) {
    const QStringList from = SplitKeyPath(oldPath);
    const QStringList to = SplitKeyPath(newPath);
    if (from.isEmpty() || to.isEmpty() || IsInside(to, from) || KeyExists(root, newPath))
        return false;
    const OpenKey source(root, from, KEY_READ);
    if (!source || !CreateLevels(root, to))
        return false;
    bool copied = false;
    {
        const OpenKey target(root, to, KEY_ALL_ACCESS);
        copied = target && RegCopyTreeW(source.Handle(), nullptr, target.Handle()) == ERROR_SUCCESS;
    }
    if (!copied) {
        DeleteKey(root, newPath);
        return false;
    }
    return DeleteKey(root, oldPath);
}

// Refuses when the old value is missing or the new name is taken. The value is written under the
// new name before the old one is deleted, so a failed delete returns false with both names
// present.
bool WindowsRegistryBackend::RenameValue(TRootKey root, const QString &keyPath,
                                         const QString &oldName, const QString &newName) {
    const RegistryValue value = ReadValue(root, keyPath, oldName);
    if (value.IsMissing() || ValueExists(root, keyPath, newName))
        return false;
    return WriteValue(root, keyPath, newName, value) && DeleteValue(root, keyPath, oldName);
}

#endif
