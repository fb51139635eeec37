/*
 * Interns cell texts into an append-only list indexed by id, with a hash from text to id for
 * lookups. The empty text is never hashed and always maps to id 0, which Clear puts back in slot
 * 0. A new id equals the list size before the append, so ids stay equal to list positions.
 */
#include "CellarStringPool.h"

CellarStringPool::CellarStringPool() {
    Clear();
}

CellarStringPool::Id CellarStringPool::Intern(const QString &text) {
    if (text.isEmpty())
        return kEmptyId;
    const auto it = m_ids.constFind(text);
    if (it != m_ids.constEnd())
        return it.value();
    const Id id = Id(m_texts.size());
    m_texts.append(text);
    m_ids.insert(text, id);
    return id;
}

CellarStringPool::Id CellarStringPool::Find(const QString &text) const {
    if (text.isEmpty())
        return kEmptyId;
    return m_ids.value(text, kNoId);
}

void CellarStringPool::Clear() {
    m_texts.clear();
    m_ids.clear();
    m_texts.append(QString());
}

void CellarStringPool::Reserve(qsizetype count) {
    m_texts.reserve(count);
    m_ids.reserve(count);
}
