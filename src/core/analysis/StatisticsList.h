#pragma once

#include "cellar/CellarColumn.h"

#include <QList>

#include <array>

// The six groupings of the statistics, in the order of their pages.
enum class StatisticsList { Producers, Appellations, Regions, Countries, Vintages, Colors };

inline constexpr int kStatisticsListCount = 6;
inline constexpr std::array<StatisticsList, kStatisticsListCount> kStatisticsLists = {
    StatisticsList::Producers, StatisticsList::Appellations, StatisticsList::Regions,
    StatisticsList::Countries, StatisticsList::Vintages,     StatisticsList::Colors};

// The five cells of a row of a statistics list.
namespace StatisticsColumn {
enum : int { Key, Wines, WinesPercent, Bottles, BottlesPercent, Count };
}

// The wine cell that a list groups by (taken whole: letter case, blanks and sub-region kept).
int StatisticsKeyColumn(StatisticsList list);
// The five columns of a list: the key column ("Producer" ...), "Wines", "% Wines", "Bottles" and
// "% Bottles", with their widths in pixels. Only caption and width are used.
const QList<CellarColumn> &StatisticsColumns(StatisticsList list);
