/*
 * Keeps the registry as a tree of Node objects under seven fixed roots: each node owns its
 * sub-keys in a map keyed by the case-folded name, and keeps its values in a list with a
 * case-folded hash index holding list positions. Path operations split the key path into pieces
 * and walk down from the root with FindKey, while CreateLevels adds any missing levels and checks
 * every limit before it builds anything. Any operation that removes or renames a value must
 * rebuild that node's index, because the positions it stores go stale.
 */
#include "MemoryRegistryBackend.h"

qsizetype MemoryRegistryBackend::Node::FindValue(const QString &valueName) const {
    // Returns -1 when the name is absent; the lookup folds case, so "Width" and "WIDTH" find the
    // same entry.
    return valueIndex.value(valueName.toCaseFolded(), -1);
}

void MemoryRegistryBackend::Node::SetValue(const QString &valueName, const RegistryValue &value) {
    QString folded = valueName.toCaseFolded();
    const auto it = valueIndex.constFind(folded);
    if (it != valueIndex.cend()) {
        // The registry keeps the name's first spelling when a value is overwritten.
        values[it.value()].second = value;
    } else {
        // A new name goes at the end of the list, so the position stored is the old size, e.g. 3
        // for a node that held three values.
        valueIndex.insert(std::move(folded), values.size());
        values.append({valueName, value});
    }
}

void MemoryRegistryBackend::Node::ReindexValues() {
    // Positions shift after a removal and the folded key changes after a rename, so the whole
    // index is rebuilt from the list.
    valueIndex.clear();
    for (qsizetype i = 0; i < values.size(); ++i)
        valueIndex.insert(values.at(i).first.toCaseFolded(), i);
}

// A key without sub-keys has height 0 and a key with one level of sub-keys has height 1; MoveKey
// adds this to the target depth to keep the depth limit.
int MemoryRegistryBackend::Node::Height() const {
    int height = 0;
    for (const auto &entry : subKeys)
        height = std::max(height, 1 + entry.second->Height());
    return height;
}

namespace {

bool IsValidKeyName(const QString &name) {
    // Rejects empty and over-long names; nothing else about the name is checked here.
    return !name.isEmpty() && name.size() <= MemoryRegistryBackend::kMaxKeyNameLength;
}

} // namespace

MemoryRegistryBackend::MemoryRegistryBackend() {
    // Root() dereferences a root without a null check, so the constructor fills every root before
    // any other call.
    Clear();
}

MemoryRegistryBackend::~MemoryRegistryBackend() = default;

void MemoryRegistryBackend::Clear() {
    // Replacing each unique_ptr frees that root's old tree with all its sub-keys and values.
    for (auto &root : m_roots)
        root = std::make_unique<Node>();
}

void MemoryRegistryBackend::Swap(MemoryRegistryBackend &other) noexcept {
    // Only the seven root pointers change hands; no node is copied or moved.
    std::swap(m_roots, other.m_roots);
}

MemoryRegistryBackend::Node *MemoryRegistryBackend::FindKey(TRootKey root,
                                                            const QStringList &pieces) const {
    // An empty piece list yields the root itself; each piece is folded as it is looked up, so any
    // spelling of a path finds the key.
    Node *node = Root(root);
    for (const QString &piece : pieces) {
        const auto it = node->subKeys.find(piece.toCaseFolded());
        if (it == node->subKeys.end())
            return nullptr;
        node = it->second.get();
    }
    return node;
}

MemoryRegistryBackend::Node *MemoryRegistryBackend::FindKey(TRootKey root,
                                                            const QString &keyPath) const {
    return FindKey(root, SplitKeyPath(keyPath));
}

MemoryRegistryBackend::Node *MemoryRegistryBackend::CreateLevels(TRootKey root,
                                                                 const QStringList &pieces) {
    // Every piece is checked before any level is made, so a path refused for its depth or a bad
    // name leaves the tree unchanged.
    if (pieces.size() > kMaxKeyDepth)
        return nullptr;
    for (const QString &piece : pieces) {
        if (!IsValidKeyName(piece))
            return nullptr;
    }
    Node *node = Root(root);
    for (const QString &piece : pieces) {
        // operator[] inserts an empty pointer for a missing name, which is then filled; a level
        // that already exists keeps its first spelling.
        std::unique_ptr<Node> &slot = node->subKeys[piece.toCaseFolded()];
        if (!slot) {
            slot = std::make_unique<Node>();
            slot->name = piece;
        }
        node = slot.get();
    }
    return node;
}

bool MemoryRegistryBackend::KeyExists(TRootKey root, const QString &keyPath) {
    return FindKey(root, keyPath) != nullptr;
}

bool MemoryRegistryBackend::CreateKey(TRootKey root, const QString &keyPath) {
    return CreateLevels(root, SplitKeyPath(keyPath)) != nullptr;
}

bool MemoryRegistryBackend::DeleteKey(TRootKey root, const QString &keyPath) {
    QStringList pieces = SplitKeyPath(keyPath);
    // An empty path names the root itself, which cannot be deleted.
    if (pieces.isEmpty())
        return false;
    const QString last = pieces.takeLast();
    Node *parent = FindKey(root, pieces);
    if (!parent)
        return false;
    // Erasing the owning pointer frees the whole sub-tree; the result is false when no such
    // sub-key exists.
    return parent->subKeys.erase(last.toCaseFolded()) > 0;
}

bool MemoryRegistryBackend::ValueExists(TRootKey root, const QString &keyPath,
                                        const QString &name) {
    const Node *node = FindKey(root, keyPath);
    return node && node->FindValue(name) >= 0;
}

RegistryValue MemoryRegistryBackend::ReadValue(TRootKey root, const QString &keyPath,
                                               const QString &name) {
    const Node *node = FindKey(root, keyPath);
    if (!node)
        return {};
    const qsizetype index = node->FindValue(name);
    return index < 0 ? RegistryValue() : node->values.at(index).second;
}

bool MemoryRegistryBackend::WriteValue(TRootKey root, const QString &keyPath, const QString &name,
                                       const RegistryValue &value) {
    // The key must already exist, since writing a value never creates keys; a missing value is
    // refused, and the only check on the name is its length.
    if (value.IsMissing() || name.size() > kMaxValueNameLength)
        return false;
    Node *node = FindKey(root, keyPath);
    if (!node)
        return false;
    node->SetValue(name, value);
    return true;
}

bool MemoryRegistryBackend::DeleteValue(TRootKey root, const QString &keyPath,
                                        const QString &name) {
    Node *node = FindKey(root, keyPath);
    if (!node)
        return false;
    const qsizetype index = node->FindValue(name);
    if (index < 0)
        return false;
    // removeAt shifts the later values down by one, so their stored positions are stale until the
    // index is rebuilt.
    node->values.removeAt(index);
    node->ReindexValues();
    return true;
}

QStringList MemoryRegistryBackend::ValueNames(TRootKey root, const QString &keyPath) {
    QStringList names;
    if (const Node *node = FindKey(root, keyPath)) {
        names.reserve(node->values.size());
        // Names come out in creation order, each with the spelling it was first written with.
        for (const auto &entry : node->values)
            names.append(entry.first);
    }
    return names;
}

QStringList MemoryRegistryBackend::SubKeyNames(TRootKey root, const QString &keyPath) {
    QStringList names;
    if (const Node *node = FindKey(root, keyPath)) {
        // The map is ordered by folded name, so names come out sorted, each in its stored
        // spelling.
        for (const auto &entry : node->subKeys)
            names.append(entry.second->name);
    }
    return names;
}

bool MemoryRegistryBackend::MoveKey(TRootKey root, const QString &oldPath, const QString &newPath) {
    QStringList oldPieces = SplitKeyPath(oldPath);
    QStringList newPieces = SplitKeyPath(newPath);
    // Every check comes before CreateLevels, so a refused move leaves no new intermediate keys
    // behind.
    if (oldPieces.isEmpty() || newPieces.isEmpty() || newPieces.size() > kMaxKeyDepth)
        return false;
    if (FindKey(root, newPieces) || !IsValidKeyName(newPieces.last()))
        return false;
    // A key cannot be moved below itself.
    bool inside = newPieces.size() >= oldPieces.size();
    // Compares the old path as a prefix of the new one, ignoring case: old "A\B" and new "a\b\C"
    // match on both pieces, so the move is refused.
    for (qsizetype i = 0; inside && i < oldPieces.size(); ++i)
        inside = oldPieces.at(i).compare(newPieces.at(i), Qt::CaseInsensitive) == 0;
    if (inside)
        return false;

    const QString oldLast = oldPieces.takeLast();
    Node *oldParent = FindKey(root, oldPieces);
    if (!oldParent)
        return false;
    const auto it = oldParent->subKeys.find(oldLast.toCaseFolded());
    if (it == oldParent->subKeys.end())
        return false;
    // Keeps the moved sub-tree within the depth limit: a key of height 2 moved to a path of 511
    // pieces would reach 513 levels and is refused.
    if (newPieces.size() + it->second->Height() > kMaxKeyDepth)
        return false;

    const QString newLast = newPieces.takeLast();
    // Inserting into a std::map invalidates no iterators, so it stays valid while CreateLevels
    // adds levels, and the prefix check means none of those levels lie inside the moved key.
    Node *newParent = CreateLevels(root, newPieces);
    if (!newParent)
        return false;
    // Ownership leaves the old slot before the erase so the sub-tree survives; the moved key takes
    // the spelling of the new path's last piece.
    std::unique_ptr<Node> moved = std::move(it->second);
    oldParent->subKeys.erase(it);
    moved->name = newLast;
    newParent->subKeys[newLast.toCaseFolded()] = std::move(moved);
    return true;
}

bool MemoryRegistryBackend::RenameValue(TRootKey root, const QString &keyPath,
                                        const QString &oldName, const QString &newName) {
    if (newName.size() > kMaxValueNameLength)
        return false;
    Node *node = FindKey(root, keyPath);
    if (!node)
        return false;
    const qsizetype index = node->FindValue(oldName);
    // The new name is checked, ignoring case, against every value including the old one, so a
    // rename that only changes case is refused.
    if (index < 0 || node->FindValue(newName) >= 0)
        return false;
    // The value keeps its place in creation order; only its name and the index change.
    node->values[index].first = newName;
    node->ReindexValues();
    return true;
}
