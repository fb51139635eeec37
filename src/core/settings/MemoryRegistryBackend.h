#pragma once

#include "RegistryBackend.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <utility>

// A registry held in memory: the engine of the settings file and the backend of tests. It keeps
// the registry's limits (key names up to 255 characters, 512 levels, value names up to 16383
// characters) so that what it accepts a real registry would accept too, and so that no input can
// build a tree deep enough to exhaust the stack.
class MemoryRegistryBackend : public RegistryBackend {
public:
    static constexpr int kMaxKeyDepth = 512;
    static constexpr int kMaxKeyNameLength = 255;
    static constexpr int kMaxValueNameLength = 16383;

    MemoryRegistryBackend();
    ~MemoryRegistryBackend() override;
    MemoryRegistryBackend(const MemoryRegistryBackend &) = delete;
    MemoryRegistryBackend &operator=(const MemoryRegistryBackend &) = delete;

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

    // Empties every root.
    void Clear();
    // Exchanges the whole content with another instance (used to replace a tree after a load).
    void Swap(MemoryRegistryBackend &other) noexcept;

    // One key of the tree; the settings file reads and writes nodes directly.
    struct Node {
        QString name;
        // Keyed by the case-folded name: lookups ignore case and the map's order is the sorted
        // order in which the registry lists sub-keys.
        std::map<QString, std::unique_ptr<Node>> subKeys;
        // Values stay in creation order, as the registry lists them; the index finds them.
        QList<std::pair<QString, RegistryValue>> values;
        QHash<QString, qsizetype> valueIndex;

        qsizetype FindValue(const QString &valueName) const;
        void SetValue(const QString &valueName, const RegistryValue &value);
        void ReindexValues();
        int Height() const;
    };

private:
    // The settings file reads and writes the tree directly: going through paths for every value
    // would cost one walk from the root per line.
    friend class RegistryFileFormat;

    Node *Root(TRootKey root) const { return m_roots.at(static_cast<std::size_t>(root)).get(); }
    Node *FindKey(TRootKey root, const QStringList &pieces) const;
    Node *FindKey(TRootKey root, const QString &keyPath) const;
    Node *CreateLevels(TRootKey root, const QStringList &pieces);

    std::array<std::unique_ptr<Node>, 7> m_roots;
};
