#include "Statistics.h"

#include "cellar/CellarTable.h"
#include "text/TextRoutines.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

using Id = CellarStringPool::Id;

QString Text(const char *text) {
    return QCoreApplication::translate("Statistics", text);
}

// A Quantity read as a whole number; anything else is no bottle.
qint64 WholeNumber(const QString &text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? value : 0;
}

// Sums stay readable 64-bit numbers however large the cells are.
qint64 SaturatingAdd(qint64 a, qint64 b) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    if (b > 0 && a > kMax - b)
        return kMax;
    if (b < 0 && a < kMin - b)
        return kMin;
    return a + b;
}

// "33.33": part × 100 / whole in fixed notation with two decimals; 0 when whole is 0. The texts
// of the counts met so far are kept, since most groups share a few small counts.
class Percentages {
public:
    Percentages(qint64 whole, QChar decimalSeparator)
        : m_whole(whole), m_decimalSeparator(decimalSeparator) {}

    QString Of(qint64 part) {
        const auto known = m_texts.constFind(part);
        if (known != m_texts.constEnd())
            return known.value();
        const double share = m_whole == 0 ? 0.0 : double(part) * 100.0 / double(m_whole);
        QString text = QString::number(share, 'f', 2);
        if (m_decimalSeparator != QLatin1Char('.'))
            text.replace(QLatin1Char('.'), m_decimalSeparator);
        m_texts.insert(part, text);
        return text;
    }

private:
    qint64 m_whole;
    QChar m_decimalSeparator;
    QHash<qint64, QString> m_texts;
};

struct Group {
    Id key;
    Id firstQuantity; // shown unchanged while the group has one wine
    qint64 wines = 0;
    qint64 bottles = 0;
};

// A slot per text of the pool, so that a cell's id finds what belongs to it without hashing.
// After each use only the slots that were set are cleared again.
class SlotTable {
public:
    explicit SlotTable(qsizetype size) : m_slots(size_t(size), -1) {}

    int &operator[](Id id) { return m_slots[id]; }
    void Set(Id id, int value) {
        m_slots[id] = value;
        m_used.push_back(id);
    }
    void Clear() {
        for (const Id id : m_used)
            m_slots[id] = -1;
        m_used.clear();
    }

private:
    std::vector<int> m_slots;
    std::vector<Id> m_used;
};

// How a group's Bottles cell reads for the table views' typed sort. A sum of several wines is a
// number; the cell of a single wine is read like any cell.
CellSortValue BottlesReading(const Group &group, const std::vector<CellSortValue> &single,
                             SlotTable &quantitySlots) {
    if (group.wines != 1)
        return CellSortValue{CellSortValue::Number, double(group.bottles)};
    return single[size_t(quantitySlots[group.firstQuantity])];
}

// Whether the date (its day at midnight) lies before the moment.
bool Before(qint64 julianDay, const QDateTime &moment) {
    const qint64 day = moment.date().toJulianDay();
    return julianDay < day || (julianDay == day && moment.time() > QTime(0, 0));
}

// One number of a date cell: ASCII digits only.
bool ReadDigits(QStringView text, int &value) {
    value = 0;
    for (const QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
        value = value * 10 + (ch.unicode() - '0');
    }
    return true;
}

} // namespace

bool ReadTableDate(const QString &text, QDate &date) {
    const QStringView trimmed = QStringView(text).trimmed();
    const qsizetype first = trimmed.indexOf(QLatin1Char('-'));
    const qsizetype second = first < 0 ? -1 : trimmed.indexOf(QLatin1Char('-'), first + 1);
    if (first != 4 || second < 0)
        return false;
    const QStringView month = trimmed.sliced(first + 1, second - first - 1);
    const QStringView day = trimmed.sliced(second + 1);
    if (month.isEmpty() || month.size() > 2 || day.isEmpty() || day.size() > 2)
        return false;
    int numbers[3] = {};
    if (!ReadDigits(trimmed.first(4), numbers[0]) || !ReadDigits(month, numbers[1]) ||
        !ReadDigits(day, numbers[2]))
        return false;
    const QDate read(numbers[0], numbers[1], numbers[2]);
    if (!read.isValid() || numbers[0] < 100)
        return false;
    date = read;
    return true;
}

QList<int> SortStatisticsRows(QList<QStringList> &rows, int column, bool ascending,
                              const CellFormatSettings &settings, const QCollator &collator) {
    QList<int> order(rows.size());
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i] = int(i);
    if (rows.size() < 2 || column < 0 || column >= StatisticsColumn::Count)
        return order;
    // Each cell is read once; the comparisons then work on the readings. Texts are compared by
    // the collator itself: its sort keys ignore the case setting in the C locale.
    QCollator textOrder = collator;
    textOrder.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<CellSortValue> readings;
    readings.reserve(size_t(rows.size()));
    for (const QStringList &row : rows)
        readings.push_back(ClassifyCell(row.value(column), settings));
    const auto compare = [&](int a, int b) {
        const CellSortValue &left = readings[size_t(a)];
        const CellSortValue &right = readings[size_t(b)];
        if (left.kind != right.kind)
            return left.kind < right.kind ? -1 : 1;
        if (left.kind == CellSortValue::Text) {
            const int result =
                textOrder.compare(rows.at(a).value(column), rows.at(b).value(column));
            return result < 0 ? -1 : result > 0 ? 1 : 0;
        }
        return left.value < right.value ? -1 : left.value > right.value ? 1 : 0;
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return ascending ? compare(a, b) < 0 : compare(b, a) < 0;
    });
    QList<QStringList> sorted;
    sorted.reserve(rows.size());
    for (const int i : order)
        sorted.append(std::move(rows[i]));
    rows = std::move(sorted);
    return order;
}

StatisticsResult ComputeStatistics(const CellarTable &wines, const StatisticsOptions &options) {
    StatisticsResult result;
    const CellarStringPool &pool = wines.Pool();
    const int wineCount = wines.RowCount();
    result.wineCount = wineCount;
    result.totalWines = FormatCount(wineCount, options.locale);

    // The bottles of every wine, each distinct Quantity text read once, together with how its
    // text reads for the sort when it stands alone in a group.
    SlotTable quantitySlots(pool.Size());
    std::vector<qint64> quantityValues;
    std::vector<CellSortValue> quantityReadings;
    std::vector<qint64> bottlesOfWine(static_cast<size_t>(wineCount));
    qint64 totalBottles = 0;
    for (int row = 0; row < wineCount; ++row) {
        const Id id = wines.CellId(row, WineColumn::Quantity);
        int slot = quantitySlots[id];
        if (slot < 0) {
            slot = int(quantityValues.size());
            quantitySlots.Set(id, slot);
            quantityValues.push_back(WholeNumber(pool.Text(id)));
            quantityReadings.push_back(ClassifyCell(pool.Text(id), options.formatSettings));
        }
        bottlesOfWine[size_t(row)] = quantityValues[size_t(slot)];
        totalBottles = SaturatingAdd(totalBottles, quantityValues[size_t(slot)]);
    }
    result.bottleCount = totalBottles;
    result.totalBottles = FormatCount(totalBottles, options.locale);

    QCollator textOrder = options.collator;
    textOrder.setCaseSensitivity(Qt::CaseInsensitive);
    Percentages winesPercent(wineCount, options.formatSettings.decimalSeparator);
    Percentages bottlesPercent(totalBottles, options.formatSettings.decimalSeparator);
    SlotTable groupSlots(pool.Size());
    for (const StatisticsList list : kStatisticsLists) {
        // The groups in the order in which their first wine comes.
        const int keyColumn = StatisticsKeyColumn(list);
        std::vector<Group> groups;
        for (int row = 0; row < wineCount; ++row) {
            const Id key = wines.CellId(row, keyColumn);
            const qint64 bottles = bottlesOfWine[size_t(row)];
            const int slot = groupSlots[key];
            if (slot < 0) {
                groupSlots.Set(key, int(groups.size()));
                groups.push_back(Group{key, wines.CellId(row, WineColumn::Quantity), 1, bottles});
            } else {
                Group &group = groups[size_t(slot)];
                ++group.wines;
                group.bottles = SaturatingAdd(group.bottles, bottles);
            }
        }
        groupSlots.Clear();

        // By Bottles descending, as the table view sorts that column; ties keep their order.
        std::vector<CellSortValue> readings;
        readings.reserve(groups.size());
        for (const Group &group : groups)
            readings.push_back(BottlesReading(group, quantityReadings, quantitySlots));
        std::vector<int> order(groups.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const CellSortValue &left = readings[size_t(a)];
            const CellSortValue &right = readings[size_t(b)];
            if (left.kind != right.kind)
                return left.kind > right.kind;
            if (left.kind == CellSortValue::Text)
                return textOrder.compare(pool.Text(groups[size_t(a)].firstQuantity),
                                         pool.Text(groups[size_t(b)].firstQuantity)) > 0;
            return left.value > right.value;
        });

        QList<QStringList> &rows = result.lists[size_t(list)];
        rows.reserve(qsizetype(groups.size()));
        for (const int index : order) {
            const Group &group = groups[size_t(index)];
            rows.append(
                {pool.Text(group.key), QString::number(group.wines), winesPercent.Of(group.wines),
                 group.wines == 1 ? pool.Text(group.firstQuantity) : QString::number(group.bottles),
                 bottlesPercent.Of(group.bottles)});
        }
    }
    const auto top = [&result](StatisticsList list) -> std::optional<QString> {
        const QList<QStringList> &rows = result.List(list);
        if (rows.isEmpty())
            return std::nullopt;
        return rows.first().at(StatisticsColumn::Key);
    };
    result.topCountry = top(StatisticsList::Countries);
    result.topVintage = top(StatisticsList::Vintages);
    result.topColor = top(StatisticsList::Colors);

    // The date range; each distinct date text is read once (-1: not a date).
    const QDateTime now = options.now.isValid() ? options.now : QDateTime::currentDateTime();
    SlotTable &dateSlots = groupSlots;
    std::vector<qint64> days;
    bool haveEarliest = false;
    bool haveLatest = false;
    qint64 earliest = 0;
    qint64 latest = 0;
    for (int row = 0; row < wineCount; ++row) {
        for (const int column : {int(WineColumn::DatePurchased), int(WineColumn::DateOpened)}) {
            const Id id = wines.CellId(row, column);
            if (id == CellarStringPool::kEmptyId)
                continue;
            int slot = dateSlots[id];
            if (slot < 0) {
                QDate date;
                slot = int(days.size());
                dateSlots.Set(id, slot);
                days.push_back(ReadTableDate(pool.Text(id), date) ? date.toJulianDay() : -1);
            }
            const qint64 day = days[size_t(slot)];
            if (day < 0) {
                result.ok = false;
                result.message =
                    Text("'%1' is not a valid date.").arg(pool.Text(id)) + QLatin1Char('\r') +
                    Text("Producer: %1").arg(wines.Cell(row, WineColumn::Producer)) +
                    QLatin1Char('\r') + Text("Cuvee: %1").arg(wines.Cell(row, WineColumn::Cuvee));
                return result;
            }
            // A date after the moment cannot start the range; with none before it there is
            // no range at all.
            if (Before(day, now) && (!haveEarliest || day < earliest)) {
                earliest = day;
                haveEarliest = true;
            }
            if (!haveLatest || day > latest) {
                latest = day;
                haveLatest = true;
            }
        }
    }
    if (haveEarliest && haveLatest) {
        result.startDate = QDate::fromJulianDay(earliest);
        result.endDate = QDate::fromJulianDay(latest);
        result.startText = result.startDate.toString(QStringLiteral("yyyy-MM-dd"));
        result.endText = result.endDate.toString(QStringLiteral("yyyy-MM-dd"));
    } else {
        result.startText = result.endText = Text("n/a");
    }
    return result;
}
