/*
 * Checks a cellar's Wines table against its Appellations and Producers tables in one pass. It
 * fills empty defaults, copies each known appellation's region and country into the wine and its
 * producer, and counts every cell it actually changes. Unknown appellations and producers go to an
 * optional warning handler, and an optional progress callback is told how far the walk has come. A
 * wine is checked against its producer only after its appellation is found. The returned counts
 * then feed SummaryLines and SummaryText for the closing message.
 */
#include "ConsistencyCheck.h"

#include "cellar/Cellar.h"

#include <QCoreApplication>

namespace {

QString Text(const char *text) {
    // The context must match the one given to QT_TRANSLATE_NOOP, or the marked texts would not be
    // found in the translations.
    return QCoreApplication::translate("ConsistencyCheck", text);
}

// The first row whose key is the wine's cell. The tables of a cellar share their pool, so the
// cell's id is looked up directly.
int FindKeyOf(const CellarTable &table, const CellarTable &wines, int wine, int column) {
    // Identical pool addresses mean that the same text has the same id in both tables. A table
    // with another pool is searched by the cell's text instead.
    if (&table.Pool() == &wines.Pool())
        return table.FindKeyId(wines.CellId(wine, column));
    return table.FindListItem(wines.Cell(wine, column));
}

// Writes the text when the cell differs; true when it did.
bool Fix(CellarTable &table, int row, int column, const QString &text) {
    // Comparing first means an unchanged cell is neither written nor counted, so the counts report
    // only real changes.
    if (table.Cell(row, column) == text)
        return false;
    table.SetCell(row, column, text);
    return true;
}

QString CountLine(int count, const char *one, const char *many) {
    // The count is followed by the translated singular or plural tail: 1 gives "1 region has been
    // fixed." and 3 gives "3 regions have been fixed."
    return QString::number(count) + Text(count == 1 ? one : many);
}

// Enough steps for a smooth bar, few enough to cost nothing.
constexpr int kProgressEvery = 2048;

} // namespace

QStringList ConsistencyCheckResult::SummaryLines() const {
    QStringList lines;
    if (unknownAppellations > 0)
        lines.append(CountLine(
            unknownAppellations,
            QT_TRANSLATE_NOOP("ConsistencyCheck", " unknown appellation has been found."),
            QT_TRANSLATE_NOOP("ConsistencyCheck", " unknown appellations have been found.")));
    if (regionsFixed > 0)
        lines.append(CountLine(regionsFixed,
                               QT_TRANSLATE_NOOP("ConsistencyCheck", " region has been fixed."),
                               QT_TRANSLATE_NOOP("ConsistencyCheck", " regions have been fixed.")));
    if (countriesFixed > 0)
        lines.append(CountLine(
            countriesFixed, QT_TRANSLATE_NOOP("ConsistencyCheck", " country has been fixed."),
            QT_TRANSLATE_NOOP("ConsistencyCheck", " countries have been fixed.")));
    // Unknown producers and applied defaults are not looked at, so a check that found only those
    // still reports that no issue was found.
    if (lines.isEmpty())
        lines.append(Text("Consistency has been succesfully checked. No issue has been found."));
    return lines;
}

QString ConsistencyCheckResult::SummaryText() const {
    return SummaryLines().join(QLatin1Char('\r'));
}

ConsistencyCheckResult CheckConsistency(Cellar &cellar, const ConsistencyWarningHandler &warn,
                                        const ConsistencyProgress &progress) {
    ConsistencyCheckResult result;
    CellarTable &wines = cellar.Wines();
    CellarTable &producers = cellar.Producers();
    const CellarTable &appellations = cellar.Appellations();
    const int total = wines.RowCount();
    // Cell values, not texts of the program: never translated.
    const QString naturalCork = QStringLiteral("Natural Cork");
    const QString noRating = QStringLiteral("0");
    // Warnings are on only when a handler is given. The first time the handler returns false they
    // are switched off, and the report lambda then returns at once.
    bool warnings = bool(warn);
    const auto report = [&](ConsistencyWarning::Kind kind, int wine, int column,
                            const char *prefix) {
        if (!warnings)
            return;
        // The done count is the wine's position counted from 1, so a bar stands at the warned wine
        // while its box is open.
        if (progress)
            progress(wine + 1, total);
        ConsistencyWarning warning;
        warning.kind = kind;
        warning.wineRow = wine;
        warning.name = wines.Cell(wine, column);
        warning.text = Text(prefix) + warning.name;
        warnings = warn(warning);
    };

    // Reported at 0 first and at total last, so the bar starts empty and ends full even when there
    // are fewer than 2048 wines.
    if (progress)
        progress(0, total);
    for (int wine = 0; wine < total; ++wine) {
        const int appellation = FindKeyOf(appellations, wines, wine, WineColumn::Appellation);
        // Only every 2048th wine reports: index 2047 reports 2048 of total.
        if (progress && (wine + 1) % kProgressEvery == 0)
            progress(wine + 1, total);

        if (wines.Cell(wine, WineColumn::ClosureType).isEmpty()) {
            wines.SetCell(wine, WineColumn::ClosureType, naturalCork);
            ++result.defaultsApplied;
        }
        if (wines.Cell(wine, WineColumn::Rating).isEmpty()) {
            wines.SetCell(wine, WineColumn::Rating, noRating);
            ++result.defaultsApplied;
        }

        if (appellation < 0) {
            ++result.unknownAppellations;
            report(ConsistencyWarning::UnknownAppellation, wine, WineColumn::Appellation,
                   QT_TRANSLATE_NOOP("ConsistencyCheck", "Unknown appellation : "));
            // Skipping here also leaves the wine's Region and Country untouched.
            continue; // the producer of a wine without its appellation is not checked
        }
        // Copies: writing a new text into the shared pool may move the pool's texts.
        const QString region = appellations.Cell(appellation, AppellationColumn::Region);
        const QString country = appellations.Cell(appellation, AppellationColumn::Country);
        if (Fix(wines, wine, WineColumn::Region, region))
            ++result.regionsFixed;
        if (Fix(wines, wine, WineColumn::Country, country))
            ++result.countriesFixed;

        // Looked up only after the wine's own cells are fixed, so an unknown producer is warned
        // about and counted without undoing those fixes.
        const int producer = FindKeyOf(producers, wines, wine, WineColumn::Producer);
        if (producer < 0) {
            ++result.unknownProducers;
            report(ConsistencyWarning::UnknownProducer, wine, WineColumn::Producer,
                   QT_TRANSLATE_NOOP("ConsistencyCheck", "Unknown producer : "));
            continue;
        }
        // A producer's Region is the region without its sub-region.
        const qsizetype slash = region.indexOf(QLatin1Char('/'));
        if (Fix(producers, producer, ProducerColumn::Region,
                slash < 0 ? region : region.left(slash)))
            ++result.regionsFixed;
        // A producer shared by several wines is rewritten on each of their passes. It is counted
        // again only when those wines' appellations give it a different region or country.
        if (Fix(producers, producer, ProducerColumn::Country, country))
            ++result.countriesFixed;
    }
    if (progress)
        progress(total, total);
    return result;
}
