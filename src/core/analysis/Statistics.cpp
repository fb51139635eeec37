#include "Statistics.h"

#include "cellar/CellarTable.h"
#include "text/TextRoutines.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

QString Text(const char *text) {
    return QCoreApplication::translate("Statistics", text);
}

// A Quantity read as a whole number; anything else is no bottle.
qint64 WholeNumber(const QString &text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? value : 0;
}

// Sums stay readable 64-bit numbers however large the cells are, as the group sums always did.
qint64 SaturatingAdd(qint64 a, qint64 b) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    if (b > 0 && a > kMax - b)
        return kMax;
    if (b < 0 && a < kMin - b)
        return kMin;
    return a + b;
}

QString Percentage(qint64 part, qint64 whole, QChar decimalSeparator) {
    const double share = whole == 0 ? 0.0 : double(part) * 100.0 / double(whole);
    QString text = QString::number(share, 'f', 2);
    if (decimalSeparator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}

struct Group {
    CellarStringPool::Id key;
    CellarStringPool::Id firstQuantity; // shown unchanged while the group has one wine
    qint64 wines = 0;
    qint64 bottles = 0;
};

// One list while the wines are counted: its groups in the order they first appear.
struct GroupList {
    QHash<CellarStringPool::Id, int> index;
    std::vector<Group> groups;
};

// Whether the date lies before the moment: a date is its day at midnight.
bool Before(const QDate &date, const QDateTime &moment) {
    const QDate day = moment.date();
    return date < day || (date == day && moment.time() > QTime(0, 0));
}

} // namespace

bool ReadTableDate(const QString &text, QDate &date) {
    const QStringView trimmed = QStringView(text).trimmed();
    const QList<QStringView> parts = trimmed.split(QLatin1Char('-'));
    if (parts.size() != 3 || parts[0].size() != 4 || parts[1].isEmpty() || parts[1].size() > 2 ||
        parts[2].isEmpty() || parts[2].size() > 2)
        return false;
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        for (const QChar ch : parts[i]) {
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                return false;
            numbers[i] = numbers[i] * 10 + (ch.unicode() - '0');
        }
    }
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
            const int order = textOrder.compare(rows.at(a).value(column), rows.at(b).value(column));
            return order < 0 ? -1 : order > 0 ? 1 : 0;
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

    std::array<GroupList, kStatisticsListCount> lists;
    std::array<int, kStatisticsListCount> keyColumns{};
    for (const StatisticsList list : kStatisticsLists)
        keyColumns[size_t(list)] = StatisticsKeyColumn(list);

    // The same Quantity texts come back again and again: read each once.
    QHash<CellarStringPool::Id, qint64> quantities;
    qint64 totalBottles = 0;
    for (int row = 0; row < wineCount; ++row) {
        const CellarStringPool::Id quantityId = wines.CellId(row, WineColumn::Quantity);
        auto known = quantities.constFind(quantityId);
        if (known == quantities.constEnd())
            known = quantities.insert(quantityId, WholeNumber(pool.Text(quantityId)));
        const qint64 bottles = known.value();
        totalBottles = SaturatingAdd(totalBottles, bottles);
        for (size_t list = 0; list < lists.size(); ++list) {
            GroupList &groups = lists[list];
            const CellarStringPool::Id key = wines.CellId(row, keyColumns[list]);
            const auto found = groups.index.constFind(key);
            if (found == groups.index.constEnd()) {
                groups.index.insert(key, int(groups.groups.size()));
                groups.groups.push_back(Group{key, quantityId, 1, bottles});
            } else {
                Group &group = groups.groups[size_t(found.value())];
                ++group.wines;
                group.bottles = SaturatingAdd(group.bottles, bottles);
            }
        }
    }
    result.bottleCount = totalBottles;
    result.totalBottles = FormatCount(totalBottles, options.locale);

    const QChar decimal = options.formatSettings.decimalSeparator;
    for (size_t list = 0; list < lists.size(); ++list) {
        QList<QStringList> &rows = result.lists[list];
        rows.reserve(qsizetype(lists[list].groups.size()));
        for (const Group &group : lists[list].groups) {
            rows.append(
                {pool.Text(group.key), QString::number(group.wines),
                 Percentage(group.wines, wineCount, decimal),
                 group.wines == 1 ? pool.Text(group.firstQuantity) : QString::number(group.bottles),
                 Percentage(group.bottles, totalBottles, decimal)});
        }
        SortStatisticsRows(rows, StatisticsColumn::Bottles, false, options.formatSettings,
                           options.collator);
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

    const QDateTime now = options.now.isValid() ? options.now : QDateTime::currentDateTime();
    QDate earliest;
    QDate latest;
    for (int row = 0; row < wineCount; ++row) {
        for (const int column : {int(WineColumn::DatePurchased), int(WineColumn::DateOpened)}) {
            const QString &cell = wines.Cell(row, column);
            if (cell.isEmpty())
                continue;
            QDate date;
            if (!ReadTableDate(cell, date)) {
                result.ok = false;
                result.message = Text("'%1' is not a valid date.").arg(cell) + QLatin1Char('\r') +
                                 Text("Producer: %1").arg(wines.Cell(row, WineColumn::Producer)) +
                                 QLatin1Char('\r') +
                                 Text("Cuvee: %1").arg(wines.Cell(row, WineColumn::Cuvee));
                return result;
            }
            // A date after the moment cannot start the range; with none before it there is
            // no range at all.
            if (Before(date, now) && (!earliest.isValid() || date < earliest))
                earliest = date;
            if (!latest.isValid() || date > latest)
                latest = date;
        }
    }
    if (earliest.isValid() && latest.isValid()) {
        result.startDate = earliest;
        result.endDate = latest;
        result.startText = earliest.toString(QStringLiteral("yyyy-MM-dd"));
        result.endText = latest.toString(QStringLiteral("yyyy-MM-dd"));
    } else {
        result.startText = result.endText = Text("n/a");
    }
    return result;
}
