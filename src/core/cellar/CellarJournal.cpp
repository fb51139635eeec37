/*
 * Sizes a journal's three word arrays and records appended rows, merging a series of appends to
 * one table into a single entry.
 */
#include "CellarJournal.h"

bool CellarJournal::IsEmpty() const {
    for (const Words &words : m_words) {
        if (!words.empty())
            return false;
    }
    return true;
}

size_t CellarJournal::Size() const {
    size_t size = 0;
    for (const Words &words : m_words)
        size += words.size();
    return size;
}

void CellarJournal::NoteAppendedRow(CellarTableKind kind) {
    Words &words = m_words[size_t(kind)];
    const size_t n = words.size();
    // A trailing RemoveLastRows entry reads count, 1, op from the end, so 4, 1, 1 becomes 5, 1, 1.
    if (n >= 3 && words[n - 1] == quint32(Op::RemoveLastRows) && words[n - 2] == 1) {
        ++words[n - 3];
        return;
    }
    words.push_back(1);
    words.push_back(1);
    words.push_back(quint32(Op::RemoveLastRows));
}
