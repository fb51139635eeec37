/*
 * Checks how adding, changing and deleting wines keeps the producer and appellation tables and
 * their reference counts in step, and how the text summary of chosen wines is built. Each check
 * starts from a fresh Cellar. Wine fills a row as wide as the wine table with the given names and
 * a fixed region and country. The AutoPopulate flags decide whether a name new to its table is
 * added there.
 */
#include "cellar/Cellar.h"
#include "cellar/WineOperations.h"

#include <QTest>

namespace {

// Cells that are not set stay empty strings.
QStringList Wine(const QString &producer, const QString &appellation, const QString &cuvee = {}) {
    QStringList cells(WineColumn::Count);
    cells[WineColumn::Producer] = producer;
    cells[WineColumn::Cuvee] = cuvee;
    cells[WineColumn::Appellation] = appellation;
    cells[WineColumn::Region] = "Bordeaux/Médoc";
    cells[WineColumn::Country] = "France";
    return cells;
}

} // namespace

class TestWineOperations : public QObject {
    Q_OBJECT
private slots:
    void addCounts_data();
    void addCounts();
    void modifyMovesReferences();
    void deleteLowersCounts();
    void summary();
};

void TestWineOperations::addCounts_data() {
    QTest::addColumn<bool>("producers");
    QTest::addColumn<bool>("appellations");
    QTest::newRow("both on") << true << true;
    QTest::newRow("both off") << false << false;
    QTest::newRow("producers only") << true << false;
}

// "Known" exists beforehand with a count of 0. Adding a wine by it raises the count to 1 even with
// producers off. The new producer is appended only when producers are on. It takes its region from
// the wine, cut at the '/', and its country as well. The one appellation is added once and counted
// by both wines.
void TestWineOperations::addCounts() {
    QFETCH(bool, producers);
    QFETCH(bool, appellations);
    Cellar cellar;
    cellar.Producers().AppendRow({"Known"});
    const AutoPopulate autoPopulate{producers, appellations};
    AddWineRow(cellar, Wine("Known", "Margaux"), autoPopulate);
    AddWineRow(cellar, Wine("New", "Margaux"), autoPopulate);
    QCOMPARE(cellar.Producers().ReferenceCount(0), 1);
    QCOMPARE(cellar.Producers().RowCount(), producers ? 2 : 1);
    QCOMPARE(cellar.Appellations().RowCount(), appellations ? 1 : 0);
    if (appellations)
        QCOMPARE(cellar.Appellations().ReferenceCount(0), 2);
    if (producers)
        QCOMPARE(cellar.Producers().RowCells(1),
                 QStringList({"New", "Bordeaux", "France", "", ""}));
}

void TestWineOperations::modifyMovesReferences() {
    Cellar cellar;
    const AutoPopulate on;
    const int row = AddWineRow(cellar, Wine("A", "X"), on);
    AddWineRow(cellar, Wine("A", "X"), on);
    ModifyWineRow(cellar, row, Wine("B", "X"), on);
    QCOMPARE(cellar.Producers().RowCount(), 2);
    QCOMPARE(cellar.Producers().ReferenceCount(0), 1);       // A: one wine left
    QCOMPARE(cellar.Producers().ReferenceCount(1), 1);       // B: added with its wine
    QCOMPARE(cellar.Appellations().ReferenceCount(0), 2);    // unchanged name, unchanged count
    ModifyWineRow(cellar, row, Wine("B", "X", "Cuvée"), on); // no change of names
    QCOMPARE(cellar.Producers().ReferenceCount(1), 1);
    QCOMPARE(cellar.Wines().Cell(row, WineColumn::Cuvee), QStringLiteral("Cuvée"));
}

void TestWineOperations::deleteLowersCounts() {
    Cellar cellar;
    const AutoPopulate on;
    AddWineRow(cellar, Wine("A", "X"), on);
    AddWineRow(cellar, Wine("A", "Y"), on);
    AddWineRow(cellar, Wine("B", "X"), on);
    cellar.Producers().AppendRow({"C"}); // entered by hand: count 0
    AddWineRow(cellar, Wine("C", "X"), AutoPopulate{false, false});
    // C's count, raised to 1 by its wine, is forced back to 0, so the deletion below checks the
    // floor at zero.
    cellar.Producers().SetReferenceCount(2, 0);
    // Deletes wine 0 (A, X) and wine 3 (C, X): A's count drops from 2 to 1, and X's from 3 to 1.
    DeleteWineRows(cellar, {0, 3});
    QCOMPARE(cellar.Wines().RowCount(), 2);
    QCOMPARE(cellar.Producers().ReferenceCount(0), 1);
    QCOMPARE(cellar.Producers().ReferenceCount(2), 0); // never below zero
    QCOMPARE(cellar.Appellations().ReferenceCount(0), 1);
    QCOMPARE(cellar.Appellations().ReferenceCount(1), 1);
    DeleteWineRows(cellar, {}); // nothing selected: nothing changes
    QCOMPARE(cellar.Wines().RowCount(), 2);
}

// Each wine gives one "Caption: value" line per nonempty field, padded to a fixed column. The
// producer line appears even when empty. A line of 98 dashes separates wines, with none after the
// last, so the second wine alone gives 4 lines.
void TestWineOperations::summary() {
    Cellar cellar;
    QStringList cells = Wine("", "Pauillac", "Grand Vin");
    cells[WineColumn::GrapeVarieties] = "Cabernet Sauvignon, Merlot";
    cells[WineColumn::Quantity] = "6";
    cellar.Wines().AppendRow(cells);
    cellar.Wines().AppendRow(Wine("Clos", "Margaux"));
    const QStringList lines = BuildWineSummaries(cellar.Wines(), {0, 1});
    const QStringList expected = {
        "Producer:              ",
        "Cuvee:                 Grand Vin",
        "Appellation:           Pauillac",
        "Region:                Bordeaux/Médoc",
        "Country:               France",
        "Grape Varieties:       Cabernet Sauvignon, Merlot",
        QString(98, '-'),
        "Producer:              Clos",
        "Appellation:           Margaux",
        "Region:                Bordeaux/Médoc",
        "Country:               France",
    };
    QCOMPARE(lines, expected);
    QCOMPARE(BuildWineSummaries(cellar.Wines(), {1}).size(), 4);
}

QTEST_GUILESS_MAIN(TestWineOperations)
#include "test_wine_operations.moc"
