#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN

#include "RegistryBackend.h"

// The system registry. Every call opens the key it needs with the least access that serves,
// and closes it again before it returns.
class WindowsRegistryBackend : public RegistryBackend {
public:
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
};

#endif
