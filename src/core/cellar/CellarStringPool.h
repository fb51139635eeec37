#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

// Cells repeat a lot (countries, colours, regions, producers, dates): the tables keep every
// distinct text once and store small ids in their rows. Id 0 is always the empty text.
// Texts are never removed one by one; the pool is emptied when all tables are.
class CellarStringPool {
public:
    using Id = quint32;
    static constexpr Id kEmptyId = 0;
    static constexpr Id kNoId = 0xFFFFFFFFu;

    CellarStringPool();

    // Returns the id of the text, adding it when it is new.
    Id Intern(const QString &text);
    // Returns the id of the text, or kNoId when no cell holds it.
    Id Find(const QString &text) const;
    const QString &Text(Id id) const { return m_texts.at(id); }

    qsizetype Size() const { return m_texts.size(); }
    void Clear();
    void Reserve(qsizetype count);

private:
    QList<QString> m_texts;
    QHash<QString, Id> m_ids;
};
