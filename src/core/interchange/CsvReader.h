#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Reads the records of a CSV text, one record a line unless a quoted value holds a line break.
//
// A field that begins with a double quote is read up to its closing quote: inside it "" stands for
// one quote, a quote followed by the separator, a line break or the end of the text closes the
// field, any other quote is kept as it is, and a separator or line break belongs to the value.
// This is what spreadsheets write and what the program's own CSV writer writes. Every other field,
// and a quoted field that never closes, is cut at the next separator or line break and then loses
// one pair of enclosing double quotes or apostrophes (when it is at least two characters long and
// begins and ends with the same such character); nothing is trimmed. Empty fields are kept, also
// after a trailing separator. CR LF, LF and CR each end a line. Reading is linear in the length of
// the text, whatever quotes it holds.
class CsvReader {
public:
    // separator is the null character when lines are not cut (every line is one field).
    CsvReader(QStringView text, QChar separator);

    bool AtEnd() const { return m_pos >= m_text.size(); }
    // Replaces fields with those of the next record; false when the text is exhausted. The views
    // point into the text, or into the reader for a value whose quotes were undoubled, and stay
    // valid until the next call.
    bool ReadRecord(QList<QStringView> &fields);
    // Where the next record begins, in characters from the start of the text.
    qsizetype Position() const { return m_pos; }
    // The last record read was an empty line.
    bool RecordEmpty() const { return m_recordEmpty; }
    // The view points into the text (rather than into the reader).
    bool InText(QStringView view) const {
        return view.data() >= m_text.data() && view.data() <= m_text.data() + m_text.size();
    }

private:
    void ReadField(QList<QStringView> &fields);
    bool ReadQuotedField(QList<QStringView> &fields);
    bool EndsField(qsizetype at) const;

    QStringView m_text;
    QChar m_separator;
    qsizetype m_pos = 0;
    bool m_recordEmpty = false;
    // Values of the current record whose doubled quotes were undoubled.
    QStringList m_undoubled;
    // A quoted field that began here found no closing quote up to the end of the text; a later
    // one need not search again past its own first run of quotes.
    qsizetype m_unclosedFrom = -1;
};

// The text has a second line (a line break at the very end does not begin one).
bool HasSeveralLines(QStringView text);

// The separator of a CSV text, guessed from its first line when the text has at least two lines:
// ";" when that line holds one, else "," when it holds one, else a tab when it holds one;
// otherwise the null character (no separator).
QChar GuessCsvSeparator(QStringView text);
