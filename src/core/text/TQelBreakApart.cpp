#include "TQelBreakApart.h"

#include <utility>

namespace {

constexpr QChar kQuote = u'"';

bool IsLettersOnly(QStringView text) {
    for (const QChar ch : text) {
        if (!ch.isLetter())
            return false;
    }
    return true;
}

bool HasOddQuoteCount(QStringView field) {
    return field.count(kQuote) % 2 == 1;
}

bool IsEnclosedInQuotes(QStringView field) {
    return field.size() >= 2 && field.front() == kQuote && field.back() == kQuote;
}

} // namespace

void TQelBreakApart::BreakApart() {
    m_stringList.clear();
    const QStringView text(m_baseString);
    const QStringView separator(m_breakString);
    // In quote mode an empty piece may lie inside a quoted field, where it is text; the pieces are
    // all kept here and RejoinQuotedFields drops the empty ones that stand outside quotes.
    const bool keepEmpty = m_allowEmptyString || m_doubleQuoteMode;
    const auto append = [&](QStringView field) {
        if (keepEmpty || !field.isEmpty())
            m_stringList.append(field.toString());
    };

    if (separator.isEmpty()) {
        append(text);
    } else {
        // Searching from the end of the previous match keeps the split linear; case-insensitive
        // search folds character by character instead of lower-casing copies of the text.
        const Qt::CaseSensitivity sensitivity = (m_caseSensitive || !IsLettersOnly(separator))
                                                    ? Qt::CaseSensitive
                                                    : Qt::CaseInsensitive;
        qsizetype start = 0;
        for (;;) {
            const qsizetype found = text.indexOf(separator, start, sensitivity);
            if (found < 0)
                break;
            append(text.sliced(start, found - start));
            start = found + separator.size();
        }
        append(text.sliced(start));
    }

    if (m_doubleQuoteMode)
        RejoinQuotedFields();
}

void TQelBreakApart::RejoinQuotedFields() {
    QStringList pieces = std::exchange(m_stringList, {});
    m_stringList.reserve(pieces.size());
    const qsizetype count = pieces.size();
    bool insideQuotes = false;
    for (qsizetype i = 0; i < count; ++i) {
        QString &piece = pieces[i];
        if (insideQuotes) {
            // Every piece up to the closing quote belongs to the open field, empty ones and a
            // lone pair of quotes included: they are text that stood between separators.
            QString &field = m_stringList.last();
            field += m_breakString;
            field += piece;
            if (HasOddQuoteCount(piece) && piece.endsWith(kQuote)) {
                field.chop(1);
                field.remove(0, 1);
                insideQuotes = false;
            }
            continue;
        }
        if (!m_allowEmptyString && (piece.isEmpty() || piece == QLatin1String("\"\"")))
            continue;
        if (HasOddQuoteCount(piece) && piece.startsWith(kQuote) && i + 1 < count) {
            m_stringList.append(std::move(piece));
            insideQuotes = true;
            continue;
        }
        if (IsEnclosedInQuotes(piece))
            piece = piece.sliced(1, piece.size() - 2);
        m_stringList.append(std::move(piece));
    }
    // A field whose quote is never closed keeps its opening quote.
}

void TQelBreakApart::ReverseBreakApart() {
    QString joined;
    bool first = true;
    for (const QString &field : std::as_const(m_stringList)) {
        if (field.isEmpty() && !m_allowEmptyString)
            continue;
        if (!first)
            joined += m_breakString;
        first = false;
        if (m_doubleQuoteMode) {
            joined += kQuote;
            joined += field;
            joined += kQuote;
        } else {
            joined += field;
        }
    }
    m_baseString = joined;
}
