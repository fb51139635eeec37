/*
 * Reads a cell's text as a date or time, a number, or a dotted four-part address, so that columns
 * sort by value, and falls back to collated text otherwise. ClassifyCell tries those readings in
 * that order and keeps the first that succeeds. CompareCells classifies both sides, orders
 * different kinds by kind, and orders equal kinds by value or, for plain text, by the collator.
 */
#include "CellComparison.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

// Whole number in [min, max] made of ASCII digits only.
bool ReadPart(QStringView text, int min, int max, int &value) {
    // More than nine digits could overflow int, so longer parts are refused.
    if (text.isEmpty() || text.size() > 9)
        return false;
    int result = 0;
    for (const QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
        result = result * 10 + (ch.unicode() - '0');
    }
    if (result < min || result > max)
        return false;
    value = result;
    return true;
}

// Days since 1899-12-30 plus the time of day as a fraction, the value dates sort by.
bool ReadDate(QStringView text, const CellFormatSettings &settings, double &days) {
    const QList<QStringView> parts = text.split(settings.dateSeparator);
    if (parts.size() != 3)
        return false;
    int first = 0, second = 0, third = 0;
    if (!ReadPart(parts[0], 0, 9999, first) || !ReadPart(parts[1], 0, 9999, second) ||
        !ReadPart(parts[2], 0, 9999, third))
        return false;
    int year = 0, month = 0, day = 0;
    QStringView yearText;
    switch (settings.dateOrder) {
    case CellFormatSettings::DateOrder::YearMonthDay:
        year = first, month = second, day = third, yearText = parts[0];
        break;
    case CellFormatSettings::DateOrder::DayMonthYear:
        day = first, month = second, year = third, yearText = parts[2];
        break;
    case CellFormatSettings::DateOrder::MonthDayYear:
        month = first, day = second, year = third, yearText = parts[2];
        break;
    }
    // A year of two digits or fewer is expanded: "24" becomes 2024, "5" becomes 2005 and "99"
    // becomes 1999.
    if (yearText.size() <= 2)
        year += year < 50 ? 2000 : 1900;
    const QDate date(year, month, day);
    // QDate rejects impossible days such as 2023-02-30. Years below 1 are refused as well.
    if (!date.isValid() || year < 1)
        return false;
    // Counted from 1899-12-30, so 1900-01-01 reads as 2.
    days = double(QDate(1899, 12, 30).daysTo(date));
    return true;
}

bool ReadTime(QStringView text, const CellFormatSettings &settings, double &fraction) {
    const QList<QStringView> parts = text.split(settings.timeSeparator);
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int hours = 0, minutes = 0, seconds = 0;
    if (!ReadPart(parts[0], 0, 23, hours) || !ReadPart(parts[1], 0, 59, minutes))
        return false;
    if (parts.size() == 3 && !ReadPart(parts[2], 0, 59, seconds))
        return false;
    // For example, 14:30 gives 52200 / 86400, about 0.604.
    fraction = (hours * 3600 + minutes * 60 + seconds) / 86400.0;
    return true;
}

bool ReadDateTime(const QString &text, const CellFormatSettings &settings, double &value) {
    const qsizetype dates = text.count(settings.dateSeparator);
    const qsizetype times = text.count(settings.timeSeparator);
    const bool timeLike = times == 1 || times == 2;
    double days = 0, fraction = 0;
    bool ok = false;
    // Two date separators plus one or two time separators mean a date and a time split at the
    // first blank. "2024-03-05 14:30" reads as the date plus 0.604 of a day. The length limits
    // keep longer texts out of each reading.
    if (timeLike && dates == 2 && text.size() < 23) {
        const QString trimmed = text.trimmed();
        const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
        ok = blank > 0 && ReadDate(QStringView(trimmed).left(blank), settings, days) &&
             ReadTime(QStringView(trimmed).mid(blank + 1).trimmed(), settings, fraction);
    } else if (dates == 2 && text.size() <= 10) {
        ok = ReadDate(QStringView(text).trimmed(), settings, days);
    } else if (timeLike && text.size() < 12) {
        // A time alone, such as "14:30" or "8:05:10", must be shorter than 12 characters.
        ok = ReadTime(QStringView(text).trimmed(), settings, fraction);
    }
    value = days + fraction;
    return ok && value != 0; // the zero date/time reads as no date
}

bool ReadNumber(const QString &text, const CellFormatSettings &settings, double &value) {
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    const QString body = text.mid(start);
    if (body.isEmpty())
        return false;
    const auto finiteNumber = [&value](const QString &candidate) {
        // Only digits, sign, point and exponent: "inf", "nan" and hex are not numbers here.
        for (const QChar ch : candidate) {
            if (!ch.isDigit() && ch != QLatin1Char('.') && ch != QLatin1Char('-') &&
                ch != QLatin1Char('+') && ch != QLatin1Char('e') && ch != QLatin1Char('E'))
                return false;
        }
        bool ok = false;
        // The C locale reads "." as the decimal point whatever the user's locale is.
        const double number = QLocale::c().toDouble(candidate, &ok);
        if (!ok || !std::isfinite(number))
            return false;
        value = number;
        return true;
    };
    if (finiteNumber(body))
        return true;
    // Second try, in the user's format. With a blank thousands separator and "," decimals, "1
    // 234,5" becomes "1234.5".
    QString local = body;
    if (!settings.thousandsSeparator.isNull())
        local.remove(settings.thousandsSeparator);
    local.replace(settings.decimalSeparator, QLatin1Char('.'));
    return !local.isEmpty() && finiteNumber(local);
}

bool ReadAddress(const QString &text, double &value) {
    if (text.size() < 7 || text.size() > 15 || text.count(QLatin1Char('.')) != 3)
        return false;
    const QList<QStringView> groups = QStringView(text).split(QLatin1Char('.'));
    int parts[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!ReadPart(groups[i], 0, i < 3 ? 255 : 999, parts[i]))
            return false;
    }
    value = parts[0] * 1e9 + parts[1] * 1e6 + parts[2] * 1e3 + parts[3];
    // All-zero groups give 0, which is not read as an address.
    return value > 0;
}

} // namespace

// The order matters: a text that reads as a date or time is never tried as a number.
CellSortValue ClassifyCell(const QString &text, const CellFormatSettings &settings) {
    CellSortValue result;
    if (text.isEmpty())
        result.kind = CellSortValue::Empty;
    else if (ReadDateTime(text, settings, result.value))
        result.kind = CellSortValue::DateTime;
    else if (ReadNumber(text, settings, result.value))
        result.kind = CellSortValue::Number;
    else if (ReadAddress(text, result.value))
        result.kind = CellSortValue::Address;
    return result;
}

QCollator DefaultCellCollator() {
    const QLocale locale;
    // English has no tailoring of its own: its collation is the root collation.
    QCollator collator(locale.language() == QLocale::C ? QLocale(QLocale::English) : locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

int CompareCells(const QString &a, const QString &b, const CellFormatSettings &settings,
                 const QCollator &collator) {
    const CellSortValue left = ClassifyCell(a, settings);
    const CellSortValue right = ClassifyCell(b, settings);
    if (left.kind != right.kind)
        return left.kind < right.kind ? -1 : 1;
    if (left.kind == CellSortValue::Text) {
        // The collator may return any magnitude, so the result is reduced to -1, 0 or 1.
        const int order = collator.compare(a, b);
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    return left.value < right.value ? -1 : left.value > right.value ? 1 : 0;
}
