/*
 * Describes the six statistics lists: the wine column each one groups by and the five header
 * columns each one shows. The column lists are built once, on the first call, and handed out by
 * reference. Their array is indexed by the enum's value, so its order must follow StatisticsList.
 */
#include "StatisticsList.h"

#include <QCoreApplication>

namespace {

QList<CellarColumn> Columns(const char *keyCaption, int keyWidth) {
    // Translation happens here, at run time. QT_TRANSLATE_NOOP only marks the captions for
    // extraction.
    const auto text = [](const char *caption) {
        return QCoreApplication::translate("StatisticsList", caption);
    };
    return {{text(keyCaption), keyWidth, {}},
            {text(QT_TRANSLATE_NOOP("StatisticsList", "Wines")), 75, {}},
            {text(QT_TRANSLATE_NOOP("StatisticsList", "% Wines")), 75, {}},
            {text(QT_TRANSLATE_NOOP("StatisticsList", "Bottles")), 75, {}},
            {text(QT_TRANSLATE_NOOP("StatisticsList", "% Bottles")), 75, {}}};
}

} // namespace

int StatisticsKeyColumn(StatisticsList list) {
    switch (list) {
    case StatisticsList::Producers:
        return WineColumn::Producer;
    case StatisticsList::Appellations:
        return WineColumn::Appellation;
    case StatisticsList::Regions:
        return WineColumn::Region;
    case StatisticsList::Countries:
        return WineColumn::Country;
    case StatisticsList::Vintages:
        return WineColumn::Vintage;
    case StatisticsList::Colors:
        break;
    }
    // Colors, and any value outside the listed cases, fall back to the Color column.
    return WineColumn::Color;
}

const QList<CellarColumn> &StatisticsColumns(StatisticsList list) {
    // Built once, on the first call, so the captions keep the translation in effect at that
    // moment.
    static const std::array<QList<CellarColumn>, kStatisticsListCount> columns = {
        Columns(QT_TRANSLATE_NOOP("StatisticsList", "Producer"), 263),
        Columns(QT_TRANSLATE_NOOP("StatisticsList", "Appellation"), 263),
        Columns(QT_TRANSLATE_NOOP("StatisticsList", "Region"), 225),
        Columns(QT_TRANSLATE_NOOP("StatisticsList", "Country"), 113),
        Columns(QT_TRANSLATE_NOOP("StatisticsList", "Vintage"), 75),
        Columns(QT_TRANSLATE_NOOP("StatisticsList", "Color"), 75)};
    return columns[size_t(list)];
}
