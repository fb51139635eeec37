#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Cellar;

// A wine whose appellation or producer has no row in its table.
struct ConsistencyWarning {
    enum Kind { UnknownAppellation, UnknownProducer };
    Kind kind = UnknownAppellation;
    int wineRow = -1;
    QString name; // the wine's Appellation or Producer cell
    QString text; // what the warning box says: "Unknown appellation : Margaux"
};

// Told about each unknown appellation and producer as the walk meets them. Returning false asks
// for no further warnings during this check; the walk and its counts go on unchanged.
using ConsistencyWarningHandler = std::function<bool(const ConsistencyWarning &warning)>;
// Called as the walk advances (a bounded number of times, and before each warning) so that a
// window can step its progress bar.
using ConsistencyProgress = std::function<void(qint64 done, qint64 total)>;

struct ConsistencyCheckResult {
    int unknownAppellations = 0;
    int regionsFixed = 0;     // of wines and producers
    int countriesFixed = 0;   // of wines and producers
    int unknownProducers = 0; // warned about, not part of the summary
    int defaultsApplied = 0;  // empty Closure Type and Rating cells filled, not counted as issues

    // Something was found or fixed: the document is then marked modified.
    bool IssuesFound() const {
        return unknownAppellations > 0 || regionsFixed > 0 || countriesFixed > 0;
    }
    // The lines of the closing message: the unknown appellations, regions and countries fixed,
    // each when above 0, or the one line saying that no issue was found.
    QStringList SummaryLines() const;
    // The lines joined by carriage returns, as the message box shows them.
    QString SummaryText() const;
};

// Walks the wines once and makes each agree with the Appellations table: an empty Closure Type
// becomes "Natural Cork" and an empty Rating "0"; a wine whose appellation is known takes its
// Region and Country, and the wine's producer, when known, takes that Region up to the first
// "/" and that Country. Every change of a Region or Country cell is counted. Lookups are by
// exact key, first row first, through the tables' key indexes.
ConsistencyCheckResult CheckConsistency(Cellar &cellar, const ConsistencyWarningHandler &warn = {},
                                        const ConsistencyProgress &progress = {});
