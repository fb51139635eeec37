#include "CsvReader.h"

namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kApostrophe = u'\'';

bool IsLineBreak(QChar ch) {
    return ch == u'\n' || ch == u'\r';
}

// One pair of enclosing double quotes or apostrophes removed.
QStringView Stripped(QStringView field) {
    const qsizetype size = field.size();
    if (size >= 2 && field.front() == field.back() &&
        (field.front() == kQuote || field.front() == kApostrophe))
        return field.sliced(1, size - 2);
    return field;
}

// Where the first line's break ends, or the size of the text when it has none.
qsizetype EndOfFirstLine(QStringView text, qsizetype *breakAt = nullptr) {
    const qsizetype size = text.size();
    qsizetype end = 0;
    while (end < size && !IsLineBreak(text[end]))
        ++end;
    if (breakAt)
        *breakAt = end;
    if (end < size)
        end += text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n' ? 2 : 1;
    return end;
}

} // namespace

CsvReader::CsvReader(QStringView text, QChar separator) : m_text(text), m_separator(separator) {}

bool CsvReader::EndsField(qsizetype at) const {
    if (at >= m_text.size())
        return true;
    const QChar ch = m_text[at];
    return IsLineBreak(ch) || (ch == m_separator && !m_separator.isNull());
}

bool CsvReader::ReadRecord(QList<QStringView> &fields) {
    fields.clear();
    m_undoubled.clear();
    const qsizetype size = m_text.size();
    if (m_pos >= size)
        return false;
    m_recordEmpty = IsLineBreak(m_text[m_pos]);
    for (;;) {
        ReadField(fields);
        if (m_pos >= size)
            return true;
        const QChar ch = m_text[m_pos++];
        if (ch == u'\r') {
            if (m_pos < size && m_text[m_pos] == u'\n')
                ++m_pos;
            return true;
        }
        if (ch == u'\n')
            return true;
        // Else the separator: another field follows, empty at the end of the line.
    }
}

void CsvReader::ReadField(QList<QStringView> &fields) {
    const qsizetype start = m_pos;
    if (start < m_text.size() && m_text[start] == kQuote && ReadQuotedField(fields))
        return;
    // Without a separator only line breaks end a field.
    const char16_t separator = m_separator.isNull() ? u'\n' : m_separator.unicode();
    const char16_t *units = m_text.utf16();
    const qsizetype size = m_text.size();
    qsizetype end = start;
    while (end < size && units[end] != separator && units[end] != u'\n' && units[end] != u'\r')
        ++end;
    fields.append(Stripped(m_text.sliced(start, end - start)));
    m_pos = end;
}

bool CsvReader::ReadQuotedField(QList<QStringView> &fields) {
    const qsizetype size = m_text.size();
    const qsizetype from = m_pos + 1;
    // Past the first run of quotes, what follows was searched in vain before.
    const bool searchedBefore = m_unclosedFrom >= 0 && from >= m_unclosedFrom;
    QString undoubled;
    bool doubled = false;
    qsizetype run = from; // start of the text not yet copied into undoubled
    for (qsizetype i = from; i < size;) {
        if (m_text[i] != kQuote) {
            if (searchedBefore)
                return false;
            i = m_text.indexOf(kQuote, i);
            if (i < 0)
                break;
        }
        // A quote: doubled, closing, or inside the value and kept.
        if (i + 1 < size && m_text[i + 1] == kQuote) {
            undoubled += m_text.sliced(run, i + 1 - run);
            doubled = true;
            i += 2;
            run = i;
            continue;
        }
        if (EndsField(i + 1)) {
            if (doubled) {
                undoubled += m_text.sliced(run, i - run);
                m_undoubled.append(std::move(undoubled));
                fields.append(m_undoubled.constLast());
            } else {
                fields.append(m_text.sliced(from, i - from));
            }
            m_pos = i + 1;
            return true;
        }
        ++i;
    }
    if (!searchedBefore)
        m_unclosedFrom = from;
    return false;
}

bool HasSeveralLines(QStringView text) {
    return EndOfFirstLine(text) < text.size();
}

QChar GuessCsvSeparator(QStringView text) {
    qsizetype breakAt = 0;
    if (EndOfFirstLine(text, &breakAt) >= text.size())
        return {};
    const QStringView first = text.first(breakAt);
    for (const QChar separator : {QChar(u';'), QChar(u','), QChar(u'\t')}) {
        if (first.contains(separator))
            return separator;
    }
    return {};
}
