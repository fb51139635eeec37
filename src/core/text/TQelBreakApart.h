#pragma once

#include <QString>
#include <QStringList>

// The field splitter and joiner every parser of the program uses: BreakApart cuts BaseString at
// BreakString into StringList, ReverseBreakApart joins StringList back into BaseString.
//
// A separator made of letters only is matched without regard to case unless CaseSensitive is
// set; any other separator is matched exactly. An empty separator never matches. Empty fields are
// dropped unless AllowEmptyString is set. In DoubleQuoteMode a field enclosed in double quotes
// may contain the separator and loses its enclosing quotes.
class TQelBreakApart {
public:
    const QString &BaseString() const { return m_baseString; }
    void SetBaseString(const QString &value) { m_baseString = value; }

    const QString &BreakString() const { return m_breakString; }
    void SetBreakString(const QString &value) { m_breakString = value; }

    bool AllowEmptyString() const { return m_allowEmptyString; }
    void SetAllowEmptyString(bool value) { m_allowEmptyString = value; }

    bool CaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool value) { m_caseSensitive = value; }

    bool DoubleQuoteMode() const { return m_doubleQuoteMode; }
    void SetDoubleQuoteMode(bool value) { m_doubleQuoteMode = value; }

    const QStringList &StringList() const { return m_stringList; }
    QStringList &StringList() { return m_stringList; }
    void SetStringList(const QStringList &value) { m_stringList = value; }

    // Replaces StringList with the fields of BaseString. Linear in the length of BaseString.
    void BreakApart();
    // Replaces BaseString with the fields of StringList joined by BreakString.
    void ReverseBreakApart();

private:
    void RejoinQuotedFields();

    QString m_baseString;
    QString m_breakString;
    bool m_allowEmptyString = false;
    bool m_caseSensitive = false;
    bool m_doubleQuoteMode = false;
    QStringList m_stringList;
};
