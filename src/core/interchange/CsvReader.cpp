#include "CsvReader.h"

namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kApostrophe = u'\'';

bool IsLineBreak(QChar ch) {
    return ch == u'\n' || ch == u'\r';
}

// One pair of enclosing double quotes or apostrophes removed.
QString Stripped(QStringView field) {
    const qsizetype size = field.size();
    if (size >= 2 && field.front() == field.back() &&
        (field.front() == kQuote || field.front() == kApostrophe))
        return field.sliced(1, size - 2).toString();
    return field.toString();
}

} // namespace

CsvReader::CsvReader(QStringView text, QChar separator) : m_text(text), m_separator(separator) {}

bool CsvReader::EndsField(qsizetype at) const {
    if (at >= m_text.size())
        return true;
    const QChar ch = m_text[at];
    return IsLineBreak(ch) || (ch == m_separator && !m_separator.isNull());
}

bool CsvReader::ReadRecord(QStringList &fields) {
    fields.clear();
    const qsizetype size = m_text.size();
    if (m_pos >= size)
        return false;
    m_recordLine = m_line;
    m_recordEmpty = IsLineBreak(m_text[m_pos]);
    for (;;) {
        ReadField(fields);
        if (m_pos >= size)
            return true;
        const QChar ch = m_text[m_pos++];
        if (ch == u'\r') {
            if (m_pos < size && m_text[m_pos] == u'\n')
                ++m_pos;
            ++m_line;
            return true;
        }
        if (ch == u'\n') {
            ++m_line;
            return true;
        }
        // Else the separator: another field follows, empty at the end of the line.
    }
}

void CsvReader::ReadField(QStringList &fields) {
    const qsizetype start = m_pos;
    if (start < m_text.size() && m_text[start] == kQuote && ReadQuotedField(fields))
        return;
    qsizetype end = start;
    while (!EndsField(end))
        ++end;
    fields.append(Stripped(m_text.sliced(start, end - start)));
    m_pos = end;
}

bool CsvReader::ReadQuotedField(QStringList &fields) {
    const qsizetype size = m_text.size();
    const qsizetype from = m_pos + 1;
    // Past the first run of quotes, what follows was searched in vain before.
    const bool searchedBefore = m_unclosedFrom >= 0 && from >= m_unclosedFrom;
    QString value;
    qsizetype run = from; // start of the text not yet copied into value
    qint64 lines = 0;
    for (qsizetype i = from; i < size;) {
        const QChar ch = m_text[i];
        if (ch == kQuote) {
            if (i + 1 < size && m_text[i + 1] == kQuote) {
                value += m_text.sliced(run, i + 1 - run);
                i += 2;
                run = i;
                continue;
            }
            if (EndsField(i + 1)) {
                value += m_text.sliced(run, i - run);
                fields.append(std::move(value));
                m_pos = i + 1;
                m_line += lines;
                return true;
            }
            ++i;
            continue;
        }
        if (searchedBefore)
            return false;
        if (ch == u'\r') {
            ++lines;
            if (i + 1 < size && m_text[i + 1] == u'\n')
                ++i;
        } else if (ch == u'\n') {
            ++lines;
        }
        ++i;
    }
    if (!searchedBefore)
        m_unclosedFrom = from;
    return false;
}

qint64 CountCsvLines(QStringView text) {
    qint64 lines = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar ch = text[i];
        if (ch == u'\n') {
            ++lines;
        } else if (ch == u'\r') {
            ++lines;
            if (i + 1 < size && text[i + 1] == u'\n')
                ++i;
        }
    }
    if (size > 0 && !IsLineBreak(text.back()))
        ++lines;
    return lines;
}

QChar GuessCsvSeparator(QStringView text) {
    qsizetype end = 0;
    while (end < text.size() && !IsLineBreak(text[end]))
        ++end;
    // Skip the first line's break and see whether another line follows.
    qsizetype next = end;
    if (next < text.size())
        next += text[next] == u'\r' && next + 1 < text.size() && text[next + 1] == u'\n' ? 2 : 1;
    if (next >= text.size())
        return {};
    const QStringView first = text.first(end);
    for (const QChar separator : {QChar(u';'), QChar(u','), QChar(u'\t')}) {
        if (first.contains(separator))
            return separator;
    }
    return {};
}
