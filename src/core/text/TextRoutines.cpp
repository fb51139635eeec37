#include "TextRoutines.h"

#include <QSet>

#include <limits>

#include "TQelBreakApart.h"

namespace {

qint64 ToInt64OrZero(const QString &text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? value : 0;
}

QStringList SplitAt(const QString &text, const QString &separator, bool allowEmpty) {
    TQelBreakApart splitter;
    splitter.SetBreakString(separator);
    splitter.SetAllowEmptyString(allowEmpty);
    splitter.SetBaseString(text);
    splitter.BreakApart();
    return splitter.StringList();
}

bool IsTwoDigits(QStringView text) {
    return text.size() == 2 && text[0].isDigit() && text[1].isDigit() && text[0].unicode() < 0x80 &&
           text[1].unicode() < 0x80;
}

// The order of the date fields of a date format: 'd' day, 'm' month, 'y' year. Both Qt ("M") and
// Windows ("MM" or lower-case "mm") spellings of the month are accepted; a day field of three or
// more letters is the weekday name and quoted text is literal.
QString DateFieldOrder(QStringView format) {
    QString order;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar ch = format[i];
        if (ch == u'\'') {
            const qsizetype close = format.indexOf(u'\'', i + 1);
            i = close < 0 ? format.size() : close + 1;
            continue;
        }
        const QChar lower = ch.toLower();
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == ch)
            ++run;
        i += run;
        if (lower == u'd' && run >= 3)
            continue;
        if ((lower == u'd' || lower == u'm' || lower == u'y') && !order.contains(lower))
            order += lower;
    }
    return order;
}

} // namespace

QString FormatCount(qint64 value, const QLocale &locale) {
    if (value == 0)
        return QStringLiteral("0");
    const quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : quint64(value);
    const QString digits = QString::number(magnitude);
    const QString separator = locale.groupSeparator();

    QString result;
    result.reserve(digits.size() + (digits.size() / 3) * separator.size() + 1);
    if (value < 0)
        result += u'-';
    const qsizetype firstGroup = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    result += QStringView(digits).first(firstGroup);
    for (qsizetype i = firstGroup; i < digits.size(); i += 3) {
        result += separator;
        result += QStringView(digits).sliced(i, 3);
    }
    return result;
}

QString ReplaceAll(const QString &text, const QString &search, const QString &replacement,
                   bool caseSensitive) {
    // QString::replace would insert the replacement between all characters for an empty search.
    if (search.isEmpty())
        return text;
    QString result = text;
    return result.replace(search, replacement,
                          caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

QString SumNumberTexts(const QString &a, const QString &b) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    const qint64 left = ToInt64OrZero(a);
    const qint64 right = ToInt64OrZero(b);
    qint64 sum = 0;
    if (right > 0 && left > kMax - right)
        sum = kMax;
    else if (right < 0 && left < kMin - right)
        sum = kMin;
    else
        sum = left + right;
    return QString::number(sum);
}

QString AppendListItem(const QString &list, const QString &item, const QString &separator,
                       bool allowDuplicates, bool allowEmpty) {
    const auto append = [&separator](const QString &to, const QString &what) {
        return to.isEmpty() ? what : to + separator + what;
    };
    if (allowDuplicates)
        return append(list, item);

    const QStringList fields = SplitAt(list, separator, allowEmpty);
    QSet<QString> present(fields.cbegin(), fields.cend());
    if (present.contains(item))
        return list;

    // Split with empty fields kept to learn whether the item holds the separator at all, under the
    // same matching rule as the list.
    const QStringList itemFields = SplitAt(item, separator, true);
    if (itemFields.size() < 2)
        return append(list, item);

    QString result = list;
    for (const QString &field : itemFields) {
        if ((field.isEmpty() && !allowEmpty) || present.contains(field))
            continue;
        result = append(result, field);
        present.insert(field);
    }
    return result;
}

QString NormalizeDate(const QString &text, const QString &shortDateFormat, bool *ok) {
    if (ok)
        *ok = true;
    QString dashed = text;
    dashed.replace(u'/', u'-');
    const QStringList parts = SplitAt(dashed, QStringLiteral("-"), false);
    if (parts.size() != 3 || parts[0].size() == 4)
        return text;

    const QString first = parts[0].rightJustified(2, u'0');
    const QString second = parts[1].rightJustified(2, u'0');
    QString year = parts[2];
    if (year.size() == 2) {
        if (!IsTwoDigits(year)) {
            if (ok)
                *ok = false;
            return text;
        }
        year.prepend(year.toInt() >= 50 ? QStringLiteral("19") : QStringLiteral("20"));
    }

    // Month first when the user writes dates month first ("M/d/yy", "MM/dd/yyyy"); comparing the
    // whole format with one spelling would read US dates day first and swap day and month.
    const bool monthFirst = DateFieldOrder(shortDateFormat).startsWith(QLatin1String("md"));
    const QString &month = monthFirst ? first : second;
    const QString &day = monthFirst ? second : first;
    return year + u'-' + month + u'-' + day;
}

QString NormalizeDate(const QString &text, bool *ok) {
    return NormalizeDate(text, QLocale::system().dateFormat(QLocale::ShortFormat), ok);
}
