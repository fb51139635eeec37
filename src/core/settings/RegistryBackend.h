#pragma once

#include "RegistryValue.h"

#include <QString>
#include <QStringList>

// The predefined roots of the registry, in the order the settings store numbers them.
enum class TRootKey {
    hkClassesRoot,
    hkCurrentConfig,
    hkCurrentUser,
    hkDynData,
    hkLocalMachine,
    hkPerformanceData,
    hkUsers
};

// What the settings store needs of a hierarchical registry. A key path is a list of key names
// separated by "\" below a root; empty pieces (a leading, doubled or trailing "\") are ignored
// and the empty path is the root itself. Key and value names compare without regard to case and
// keep the case they were created with. Every call stands alone: nothing stays open in between.
class RegistryBackend {
public:
    virtual ~RegistryBackend();

    virtual bool KeyExists(TRootKey root, const QString &keyPath) = 0;
    // Creates the key and every missing level above it; true when the key exists afterwards.
    virtual bool CreateKey(TRootKey root, const QString &keyPath) = 0;
    // Deletes the key with everything below it. The root itself is never deleted.
    virtual bool DeleteKey(TRootKey root, const QString &keyPath) = 0;

    virtual bool ValueExists(TRootKey root, const QString &keyPath, const QString &name) = 0;
    // A missing key or value gives a value of kind None.
    virtual RegistryValue ReadValue(TRootKey root, const QString &keyPath, const QString &name) = 0;
    // Writes into an existing key; false when the key is missing or the value has kind None.
    virtual bool WriteValue(TRootKey root, const QString &keyPath, const QString &name,
                            const RegistryValue &value) = 0;
    virtual bool DeleteValue(TRootKey root, const QString &keyPath, const QString &name) = 0;

    // Names in the registry's own order: values as they were created, sub-keys sorted.
    virtual QStringList ValueNames(TRootKey root, const QString &keyPath) = 0;
    virtual QStringList SubKeyNames(TRootKey root, const QString &keyPath) = 0;

    // Moves a key with everything below it; fails when the target exists, the source is missing
    // or the target lies inside the source.
    virtual bool MoveKey(TRootKey root, const QString &oldPath, const QString &newPath) = 0;
    // Renames a value within its key; fails when the new name is taken.
    virtual bool RenameValue(TRootKey root, const QString &keyPath, const QString &oldName,
                             const QString &newName) = 0;

    // Groups several changes so that a backend that stores them in one file writes it once.
    // Calls nest; the outermost EndUpdate makes the changes durable.
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}

    // Splits a key path at "\" and drops the empty pieces.
    static QStringList SplitKeyPath(const QString &keyPath);
};
