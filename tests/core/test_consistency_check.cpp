/*
 * Runs CheckConsistency on small in-memory cellars and checks what it repairs and what it reports.
 * Each test fills the appellation, producer and wine tables, runs the check with optional warning
 * and progress callbacks, then compares table cells and the counters of the returned
 * ConsistencyCheckResult. The tests show that a wine takes its region and country from its
 * appellation, and its producer takes the part of that region before the slash. The tests also
 * show that empty closures and ratings get defaults and that unknown appellations and producers
 * are reported. The summary test checks SummaryText and IssuesFound on results filled by hand.
 */
#include "analysis/ConsistencyCheck.h"
#include "cellar/Cellar.h"

#include <QTest>

namespace {

// A wine with its closure and rating set, so that only what a test names is missing.
void AddWine(Cellar &cellar, const QString &producer, const QString &appellation,
             const QString &region, const QString &country, const QString &closure = "Screwcap",
             const QString &rating = "3") {
    // QStringList(n) holds n empty strings, so every column not set below stays empty.
    QStringList cells(WineColumn::Count);
    cells[WineColumn::Producer] = producer;
    cells[WineColumn::Appellation] = appellation;
    cells[WineColumn::Region] = region;
    cells[WineColumn::Country] = country;
    cells[WineColumn::ClosureType] = closure;
    cells[WineColumn::Rating] = rating;
    cellar.Wines().AppendRow(cells);
}

QString Cell(const Cellar &cellar, CellarTableKind kind, int row, int column) {
    return cellar.Table(kind).Cell(row, column);
}

// The exact text SummaryText returns when no counted issue is set; every comparison with a
// no-issue summary goes through this constant.
const QString kNoIssue =
    QStringLiteral("Consistency has been succesfully checked. No issue has been found.");

} // namespace

class TestConsistencyCheck : public QObject {
    Q_OBJECT
private slots:
    void emptyWines();
    void wineTakesAppellationRegion();
    void producerFollowsEachWine();
    void defaultsAreNoIssue();
    void unknownAppellations();
    void unknownProducer();
    void noFurtherWarnings();
    void firstRowOfDuplicateKeys();
    void summary_data();
    void summary();
};

void TestConsistencyCheck::emptyWines() {
    Cellar cellar;
    QList<qint64> steps;
    // With no wines the progress callback is still called with a total of 0. steps.last() would
    // assert on an empty list, so this test also requires at least one call.
    const ConsistencyCheckResult result =
        CheckConsistency(cellar, {}, [&steps](qint64 done, qint64 total) {
            steps.append(done);
            QCOMPARE(total, 0);
        });
    QVERIFY(!result.IssuesFound());
    QCOMPARE(result.SummaryText(), kNoIssue);
    QCOMPARE(steps.last(), 0);
}

void TestConsistencyCheck::wineTakesAppellationRegion() {
    Cellar cellar;
    cellar.Appellations().AppendRow({"Margaux", "Bordeaux/Médoc", "France"});
    cellar.Producers().AppendRow({"Clos A", "Bordeaux", "France"});
    cellar.Producers().AppendRow({"Clos B", "Loire", "Spain"});
    AddWine(cellar, "Clos A", "Margaux", "Bordeaux", "France");
    // Trace: wine 0 has region Bordeaux but Margaux says Bordeaux/Médoc, so that is one region
    // fix. Clos A already has Bordeaux, so it is left alone. Clos B goes from Loire/Spain to
    // Bordeaux/France, which adds a second region fix and the one country fix.
    AddWine(cellar, "Clos B", "Margaux", "Bordeaux/Médoc", "France");
    qint64 lastStep = -1;
    const ConsistencyCheckResult result =
        CheckConsistency(cellar, {}, [&lastStep](qint64 done, qint64) { lastStep = done; });
    QCOMPARE(Cell(cellar, CellarTableKind::Wines, 0, WineColumn::Region),
             QStringLiteral("Bordeaux/Médoc"));
    // Clos A's region is already the region without its sub-region; Clos B's is not.
    QCOMPARE(Cell(cellar, CellarTableKind::Producers, 0, ProducerColumn::Region),
             QStringLiteral("Bordeaux"));
    QCOMPARE(Cell(cellar, CellarTableKind::Producers, 1, ProducerColumn::Region),
             QStringLiteral("Bordeaux"));
    QCOMPARE(Cell(cellar, CellarTableKind::Producers, 1, ProducerColumn::Country),
             QStringLiteral("France"));
    QCOMPARE(result.regionsFixed, 2);
    QCOMPARE(result.countriesFixed, 1);
    QCOMPARE(result.unknownAppellations, 0);
    QVERIFY(result.IssuesFound());
    // 2 is the wine count, so the last call reports done equal to total.
    QCOMPARE(lastStep, 2); // the bar is left full
}

void TestConsistencyCheck::producerFollowsEachWine() {
    Cellar cellar;
    cellar.Appellations().AppendRow({"Chablis", "Burgundy", "France"});
    cellar.Appellations().AppendRow({"Margaux", "Bordeaux/Médoc", "France"});
    cellar.Producers().AppendRow({"Négociant", "Burgundy", "France"});
    AddWine(cellar, "Négociant", "Chablis", "Burgundy", "France");
    AddWine(cellar, "Négociant", "Margaux", "Bordeaux/Médoc", "France");
    AddWine(cellar, "Négociant", "Chablis", "Burgundy", "France");
    AddWine(cellar, "Négociant", "Margaux", "Bordeaux/Médoc", "France");
    // Trace: the producer starts in Burgundy. Wine 0 matches and is not counted. Wine 1 moves it
    // to Bordeaux, wine 2 moves it back, and wine 3 moves it again: 3 fixes, and the last wine
    // decides the final region.
    const ConsistencyCheckResult result = CheckConsistency(cellar);
    // Each wine whose region differs from the producer's current one moves it, and counts.
    QCOMPARE(result.regionsFixed, 3);
    QCOMPARE(result.countriesFixed, 0);
    QCOMPARE(Cell(cellar, CellarTableKind::Producers, 0, ProducerColumn::Region),
             QStringLiteral("Bordeaux"));
}

void TestConsistencyCheck::defaultsAreNoIssue() {
    Cellar cellar;
    cellar.Appellations().AppendRow({"Chablis", "Burgundy", "France"});
    cellar.Producers().AppendRow({"Clos A", "Burgundy", "France"});
    // Both closures are empty and wine 0's rating is empty, so 3 defaults are applied. Wine 1's
    // appellation "Unknown" has no row in the table.
    AddWine(cellar, "Clos A", "Chablis", "Burgundy", "France", "", "");
    AddWine(cellar, "Clos A", "Unknown", "", "", "", "4");
    const ConsistencyCheckResult result = CheckConsistency(cellar);
    for (int wine = 0; wine < 2; ++wine)
        QCOMPARE(Cell(cellar, CellarTableKind::Wines, wine, WineColumn::ClosureType),
                 QStringLiteral("Natural Cork"));
    QCOMPARE(Cell(cellar, CellarTableKind::Wines, 0, WineColumn::Rating), QStringLiteral("0"));
    QCOMPARE(Cell(cellar, CellarTableKind::Wines, 1, WineColumn::Rating), QStringLiteral("4"));
    // Each empty cell filled counts once: two closures plus one rating.
    QCOMPARE(result.defaultsApplied, 3);
    QCOMPARE(result.unknownAppellations, 1);
    cellar.Wines().RemoveRow(1);
    // The closure is emptied again, so the second run must apply its default once more.
    cellar.Wines().SetCell(0, WineColumn::ClosureType, QString());
    const ConsistencyCheckResult again = CheckConsistency(cellar);
    // Applying a default is not an issue: a run that only filled the closure still reports
    // nothing.
    QVERIFY(!again.IssuesFound());
    QCOMPARE(again.SummaryText(), kNoIssue);
}

void TestConsistencyCheck::unknownAppellations() {
    Cellar cellar;
    cellar.Appellations().AppendRow({"Margaux", "Bordeaux", "France"});
    cellar.Producers().AppendRow({"Nobody knows", "Loire", "Spain"});
    // The appellation lookup is case-sensitive, so "margaux" does not match the "Margaux" row.
    AddWine(cellar, "Nobody knows", "margaux", "Loire", "Spain"); // letter case differs
    AddWine(cellar, "Nobody knows", "", "Loire", "Spain");
    AddWine(cellar, "Nobody knows", "Pauillac", "Loire", "Spain");
    QStringList warnings;
    const ConsistencyCheckResult result =
        CheckConsistency(cellar, [&warnings](const ConsistencyWarning &warning) {
            warnings.append(warning.text);
            return true;
        });
    QCOMPARE(warnings, QStringList({"Unknown appellation : margaux",
                                    "Unknown appellation : ", "Unknown appellation : Pauillac"}));
    QCOMPARE(result.SummaryText(), QStringLiteral("3 unknown appellations have been found."));
    QVERIFY(result.IssuesFound());
    // Nothing was repaired: the producer of a wine without its appellation is not checked.
    QCOMPARE(Cell(cellar, CellarTableKind::Producers, 0, ProducerColumn::Region),
             QStringLiteral("Loire"));
    QCOMPARE(Cell(cellar, CellarTableKind::Wines, 0, WineColumn::Region), QStringLiteral("Loire"));
}

void TestConsistencyCheck::unknownProducer() {
    Cellar cellar;
    cellar.Appellations().AppendRow({"Rioja", "Rioja/Alta", "Spain"});
    // No producer row exists, and the wine's empty region is filled from Rioja/Alta. Its country
    // already matches, so no country fix is counted.
    AddWine(cellar, "Bodega X", "Rioja", "", "Spain");
    QList<ConsistencyWarning> warnings;
    const ConsistencyCheckResult result =
        CheckConsistency(cellar, [&warnings](const ConsistencyWarning &warning) {
            warnings.append(warning);
            return true;
        });
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings.first().kind, ConsistencyWarning::UnknownProducer);
    QCOMPARE(warnings.first().wineRow, 0);
    QCOMPARE(warnings.first().text, QStringLiteral("Unknown producer : Bodega X"));
    // The wine is still repaired; an unknown producer is not counted in the summary.
    QCOMPARE(result.SummaryText(), QStringLiteral("1 region has been fixed."));
    QCOMPARE(result.unknownProducers, 1);
}

void TestConsistencyCheck::noFurtherWarnings() {
    Cellar cellar;
    cellar.Appellations().AppendRow({"Chablis", "Burgundy", "France"});
    for (int wine = 0; wine < 5; ++wine)
        AddWine(cellar, "Clos A", wine % 2 ? "Chablis" : "Elsewhere", "", "France");
    int shown = 0;
    // The first warning is for wine 0. Returning false stops further calls, but the counters and
    // repairs still go on.
    const ConsistencyCheckResult result = CheckConsistency(cellar, [&shown](const auto &) {
        ++shown;
        return false; // no more, please
    });
    QCOMPARE(shown, 1);
    // The walk went on: every wine was checked and counted as without the request.
    QCOMPARE(result.unknownAppellations, 3);
    // Only the two Chablis wines count an unknown producer, because wines with an unknown
    // appellation skip the producer check.
    QCOMPARE(result.unknownProducers, 2);
    QCOMPARE(result.regionsFixed, 2);
    QCOMPARE(Cell(cellar, CellarTableKind::Wines, 3, WineColumn::Region),
             QStringLiteral("Burgundy"));
}

void TestConsistencyCheck::firstRowOfDuplicateKeys() {
    Cellar cellar;
    cellar.Appellations().AppendRow({"Margaux", "Bordeaux", "France"});
    cellar.Appellations().AppendRow({"Margaux", "Elsewhere", "Italy"});
    cellar.Producers().AppendRow({"Clos A", "", ""});
    cellar.Producers().AppendRow({"Clos A", "", ""});
    // The names in both tables repeat. The wine and the first producer row take the first Margaux
    // row, and the second producer row is left untouched.
    AddWine(cellar, "Clos A", "Margaux", "", "");
    CheckConsistency(cellar);
    QCOMPARE(cellar.Wines().RowCells(0).mid(WineColumn::Region, 2),
             QStringList({"Bordeaux", "France"}));
    QCOMPARE(cellar.Producers().RowCells(0).mid(ProducerColumn::Region, 2),
             QStringList({"Bordeaux", "France"}));
    QCOMPARE(cellar.Producers().RowCells(1).mid(ProducerColumn::Region, 2), QStringList({"", ""}));
}

void TestConsistencyCheck::summary_data() {
    QTest::addColumn<int>("unknown");
    QTest::addColumn<int>("regions");
    QTest::addColumn<int>("countries");
    QTest::addColumn<QString>("text");
    // Zero counters add no line. Each nonzero counter adds one sentence, and sentences are joined
    // by a bare CR with none after the last.
    QTest::newRow("nothing") << 0 << 0 << 0 << kNoIssue;
    QTest::newRow("three lines") << 1 << 1 << 2
                                 << "1 unknown appellation has been found.\r"
                                    "1 region has been fixed.\r"
                                    "2 countries have been fixed.";
    QTest::newRow("plurals") << 2 << 12 << 0
                             << "2 unknown appellations have been found.\r"
                                "12 regions have been fixed.";
    // A count of 1 takes the singular noun and verb. Larger numbers are written without digit
    // grouping.
    QTest::newRow("one country") << 0 << 0 << 1 << "1 country has been fixed.";
    QTest::newRow("no grouping") << 0 << 1234 << 0 << "1234 regions have been fixed.";
}

void TestConsistencyCheck::summary() {
    QFETCH(int, unknown);
    QFETCH(int, regions);
    QFETCH(int, countries);
    QFETCH(QString, text);
    ConsistencyCheckResult result;
    result.unknownAppellations = unknown;
    result.regionsFixed = regions;
    result.countriesFixed = countries;
    QCOMPARE(result.SummaryText(), text);
    // In every row, IssuesFound is true exactly when the summary differs from the no-issue text.
    QCOMPARE(result.IssuesFound(), text != kNoIssue);
}

QTEST_GUILESS_MAIN(TestConsistencyCheck)
#include "test_consistency_check.moc"
