/*
 * Exercises CellarTable and Cellar bookkeeping: the column tables from CellarColumns and lookups
 * by key, checked against a plain scan. It also covers producers and appellations created from
 * wine rows with reference counts, the appellations-changed mark, bulk-update and row signals, and
 * removing and reordering rows. Wine builds a full wine row with only the named columns filled.
 * Each test starts from a fresh Cellar.
 */
#include "cellar/Cellar.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <numeric>
#include <random>

namespace {

QStringList Wine(const QString &producer, const QString &appellation, const QString &region = {},
                 const QString &country = {}, const QString &quantity = {}) {
    // QStringList(n) holds n empty strings, so every column not named stays empty, and the row is
    // as wide as the wine table.
    QStringList cells(WineColumn::Count);
    cells[WineColumn::Producer] = producer;
    cells[WineColumn::Appellation] = appellation;
    cells[WineColumn::Region] = region;
    cells[WineColumn::Country] = country;
    cells[WineColumn::Quantity] = quantity;
    return cells;
}

// The reference lookup that the index must always agree with.
int ScanFind(const CellarTable &table, const QString &key, int column) {
    // Goes row by row, so the first row with a match wins even when the match is in a later
    // column.
    for (int row = 0; row < table.RowCount(); ++row) {
        for (int c = 0; c < table.ColumnCount(); ++c) {
            // A negative column means any column, and the comparison is exact: case-sensitive and
            // untrimmed.
            if ((column < 0 || c == column) && table.Cell(row, c) == key)
                return row;
        }
    }
    return -1;
}

} // namespace

class TestCellarTable : public QObject {
    Q_OBJECT
private slots:
    void columnsAndAttributes();
    void findListItem_data();
    void findListItem();
    void indexAgreesWithScan();
    void addProducerAndAppellation_data();
    void addProducerAndAppellation();
    void duplicateKeysCountFirstOnly();
    void captionsSkipEmpty();
    void clearWinesKeepsRowsWithZeroCounts();
    void rebuildReferenceCounts();
    void appellationsChangedMark();
    void bulkUpdateSignals();
    void removeRowsAndReorder();
};

void TestCellarTable::columnsAndAttributes() {
    // Caption is the shown heading and attribute its name without spaces or punctuation, as column
    // 17 shows.
    const auto &wines = CellarColumns(CellarTableKind::Wines);
    QCOMPARE(wines.size(), 19);
    QCOMPARE(wines[7].caption, QStringLiteral("Grape Varieties"));
    QCOMPARE(wines[7].attribute, QStringLiteral("GrapeVarieties"));
    QCOMPARE(wines[17].caption, QStringLiteral("Alcohol Content (%)"));
    QCOMPARE(wines[17].attribute, QStringLiteral("AlcoholContent"));
    QCOMPARE(wines[12].width, 175);
    QCOMPARE(CellarColumns(CellarTableKind::Producers).size(), 5);
    QCOMPARE(CellarColumns(CellarTableKind::Producers)[3].attribute, QStringLiteral("Winemakers"));
    QCOMPARE(CellarColumns(CellarTableKind::Appellations).size(), 3);
    QCOMPARE(CellarColumns(CellarTableKind::Appellations)[0].caption,
             QStringLiteral("Appellation"));
}

void TestCellarTable::findListItem_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("expected");
    // Rows: 0 = (A, x, ""), 1 = (b, y, France), 2 = (A, z, Italy), 3 = ("", y, France)
    QTest::newRow("caption first of duplicates") << "A" << 0 << 0;
    // Lookups are case-sensitive.
    QTest::newRow("caption case differs") << "a" << 0 << -1;
    // The empty string is a findable key, found in row 3.
    QTest::newRow("empty caption") << "" << 0 << 3;
    QTest::newRow("region column") << "y" << 1 << 1;
    QTest::newRow("country column") << "Italy" << 2 << 2;
    // The table has three columns, so column 3 finds nothing instead of failing.
    QTest::newRow("column past the last") << "France" << 3 << -1;
    // Any column: "France" is in row 1 before row 3, so row 1 wins.
    QTest::newRow("any column") << "France" << -1 << 1;
    QTest::newRow("any column, caption") << "b" << -1 << 1;
    QTest::newRow("not trimmed") << "A " << 0 << -1;
    QTest::newRow("unknown text") << "nowhere" << -1 << -1;
}

void TestCellarTable::findListItem() {
    QFETCH(QString, key);
    QFETCH(int, column);
    QFETCH(int, expected);
    Cellar cellar;
    CellarTable &table = cellar.Appellations();
    table.AppendRow({"A", "x", ""});
    table.AppendRow({"b", "y", "France"});
    table.AppendRow({"A", "z", "Italy"});
    table.AppendRow({"", "y", "France"});
    // The free FindListItem and the reference scan must both give the expected row.
    QCOMPARE(FindListItem(table, key, column), expected);
    QCOMPARE(ScanFind(table, key, column), expected);
}

void TestCellarTable::indexAgreesWithScan() {
    // Random appends, renames, removals, reorders and clears: after each step the indexed
    // lookup gives the same first row as a scan, for every key in play.
    Cellar cellar;
    CellarTable &table = cellar.Producers();
    // A fixed seed makes any failing sequence repeat exactly.
    QRandomGenerator random(42);
    // Holds an empty key and two keys that differ only in case, both of which the index must
    // handle.
    const QStringList keys = {"", "Alpha", "Beta", "Gamma", "Delta", "alpha"};
    for (int step = 0; step < 3000; ++step) {
        const int action = int(random.bounded(100));
        const QString key = keys[int(random.bounded(keys.size()))];
        // Appends whenever the table is empty, because the other actions need a row to pick.
        if (action < 50 || table.IsEmpty()) {
            table.AppendRow({key, "r"});
        } else if (action < 70) {
            table.SetCell(int(random.bounded(table.RowCount())), 0, key);
        } else if (action < 80) {
            table.SetRowCells(int(random.bounded(table.RowCount())), {key});
        } else if (action < 90) {
            // The two random rows may be the same index, which also exercises duplicates in
            // RemoveRows.
            table.RemoveRows(
                {int(random.bounded(table.RowCount())), int(random.bounded(table.RowCount()))});
        } else if (action < 98) {
            QList<int> order(table.RowCount());
            std::iota(order.begin(), order.end(), 0);
            // QRandomGenerator can drive std::shuffle directly, giving a random full permutation
            // for Reorder.
            std::shuffle(order.begin(), order.end(), random);
            table.Reorder(order);
        } else {
            table.Clear();
        }
        // After every step each key is probed, so a stale index entry shows up at the step that
        // caused it.
        for (const QString &probe : keys)
            QCOMPARE(table.FindListItem(probe, 0), ScanFind(table, probe, 0));
    }
}

void TestCellarTable::addProducerAndAppellation_data() {
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("producerRegion");
    // The producer gets the region part before the first slash: "A/B/C" gives "A", and a region
    // without a slash is kept whole.
    QTest::newRow("region and sub-region") << "Bourgogne/Chablis"
                                           << "Bourgogne";
    QTest::newRow("region alone") << "Toscana"
                                  << "Toscana";
    QTest::newRow("empty region") << ""
                                  << "";
    QTest::newRow("two slashes") << "A/B/C"
                                 << "A";
}

void TestCellarTable::addProducerAndAppellation() {
    QFETCH(QString, region);
    QFETCH(QString, producerRegion);
    Cellar cellar;
    const int wine = cellar.Wines().AppendRow(Wine("Domaine X", "Chablis", region, "France"));
    // Clears the mark so that only AddAppellation can have set it.
    cellar.SetAppellationsChanged(false);
    cellar.AddProducer(wine);
    cellar.AddAppellation(wine);
    // The producer row holds name, region part, country and two empty trailing columns, while the
    // appellation keeps the full region.
    QCOMPARE(cellar.Producers().RowCells(0),
             QStringList({"Domaine X", producerRegion, "France", "", ""}));
    QCOMPARE(cellar.Producers().ReferenceCount(0), 1);
    QCOMPARE(cellar.Appellations().RowCells(0), QStringList({"Chablis", region, "France"}));
    QCOMPARE(cellar.Appellations().ReferenceCount(0), 1);
    QVERIFY(cellar.AppellationsChanged());

    // A second wine of the same producer and appellation only counts.
    const int again = cellar.Wines().AppendRow(Wine("Domaine X", "Chablis", "Elsewhere"));
    // Both are found by name alone, so the different region adds no row and only raises each count
    // to 2.
    cellar.AddProducer(again);
    cellar.AddAppellation(again);
    QCOMPARE(cellar.Producers().RowCount(), 1);
    QCOMPARE(cellar.Producers().ReferenceCount(0), 2);
    QCOMPARE(cellar.Appellations().ReferenceCount(0), 2);
}

void TestCellarTable::duplicateKeysCountFirstOnly() {
    Cellar cellar;
    cellar.Producers().AppendRow({"Twin", "first"});
    cellar.Producers().AppendRow({"Twin", "second"});
    const int wine = cellar.Wines().AppendRow(Wine("Twin", ""));
    cellar.SetAppellationsChanged(false);
    // Of the two "Twin" rows only the first, row 0, gets the reference.
    cellar.AddProducer(wine);
    cellar.AddAppellation(wine); // empty appellation: nothing at all
    QCOMPARE(cellar.Producers().ReferenceCount(0), 1);
    QCOMPARE(cellar.Producers().ReferenceCount(1), 0);
    QCOMPARE(cellar.Appellations().RowCount(), 0);
    // No appellation row was made, so the mark stays clear.
    QVERIFY(!cellar.AppellationsChanged());
}

void TestCellarTable::captionsSkipEmpty() {
    Cellar cellar;
    for (const char *key : {"One", "", "Three", "One"})
        cellar.Producers().AppendRow({key});
    // Empty keys are dropped but duplicates stay, in row order.
    QCOMPARE(GetListViewCaptions(cellar.Producers()), QStringList({"One", "Three", "One"}));
}

void TestCellarTable::clearWinesKeepsRowsWithZeroCounts() {
    Cellar cellar;
    for (int i = 0; i < 3; ++i) {
        const int wine = cellar.Wines().AppendRow(Wine("P", "A"));
        cellar.AddProducer(wine);
        cellar.AddAppellation(wine);
    }
    QCOMPARE(cellar.Producers().ReferenceCount(0), 3);
    // Only wine rows go; producer and appellation rows stay with their counts reset to zero.
    cellar.ClearWines();
    QCOMPARE(cellar.Wines().RowCount(), 0);
    QCOMPARE(cellar.Producers().RowCount(), 1);
    QCOMPARE(cellar.Appellations().RowCount(), 1);
    QCOMPARE(cellar.Producers().ReferenceCount(0), 0);
    QCOMPARE(cellar.Appellations().ReferenceCount(0), 0);
}

void TestCellarTable::rebuildReferenceCounts() {
    Cellar cellar;
    cellar.Producers().AppendRow({"P1"});
    cellar.Producers().AppendRow({"P2"});
    cellar.Producers().AppendRow({"P1"});
    cellar.Appellations().AppendRow({"A1"});
    cellar.Wines().AppendRow(Wine("P1", "A1", {}, {}, "6"));
    cellar.Wines().AppendRow(Wine("P1", "missing", {}, {}, "x"));
    cellar.Wines().AppendRow(Wine("p2", "A1", {}, {}, "12"));
    // A stale count that the rebuild must replace, not add to.
    cellar.Producers().SetReferenceCount(1, 99);
    cellar.RebuildReferenceCounts();
    // Two wines name "P1" and both count on row 0; the duplicate "P1" in row 2 gets none.
    QCOMPARE(cellar.Producers().ReferenceCount(0), 2);
    QCOMPARE(cellar.Producers().ReferenceCount(1), 0); // "p2" differs in case
    QCOMPARE(cellar.Producers().ReferenceCount(2), 0);
    // Wines 1 and 3 name "A1"; "missing" adds no row.
    QCOMPARE(cellar.Appellations().ReferenceCount(0), 2);
    // The quantities 6 and 12 add up to 18, and "x" adds nothing.
    QCOMPARE(cellar.TotalBottles(), qint64(18));
}

void TestCellarTable::appellationsChangedMark() {
    Cellar cellar;
    CellarTable &appellations = cellar.Appellations();
    appellations.AppendRow({"A"});
    appellations.AppendRow({"B"});
    // Clears the mark, runs the change, and reports whether the change set it again.
    const auto markAfter = [&](const std::function<void()> &change) {
        cellar.SetAppellationsChanged(false);
        change();
        return cellar.AppellationsChanged();
    };
    QVERIFY(markAfter([&] { appellations.AppendRow({"C"}); }));
    QVERIFY(markAfter([&] { appellations.SetCell(0, 1, "Region"); }));
    QVERIFY(markAfter([&] { appellations.RemoveRow(2); }));
    // References, reordering and changes to other tables leave the mark alone; only appellation
    // content changes and Cellar::Clear set it.
    QVERIFY(!markAfter([&] { appellations.AddReference(0); }));
    QVERIFY(!markAfter([&] { appellations.Reorder({1, 0}); }));
    QVERIFY(!markAfter([&] { cellar.Producers().AppendRow({"P"}); }));
    QVERIFY(markAfter([&] { cellar.Clear(); }));
}

void TestCellarTable::bulkUpdateSignals() {
    Cellar cellar;
    CellarTable &wines = cellar.Wines();
    QSignalSpy begun(&wines, &CellarTable::BulkUpdateBegun);
    QSignalSpy ended(&wines, &CellarTable::BulkUpdateEnded);
    QSignalSpy inserted(&wines, &CellarTable::RowsInserted);
    cellar.BeginUpdate();
    // Updates nest: the inner EndUpdate ends nothing, and the signals pair with the outermost
    // begin and end.
    wines.BeginUpdate(); // nests
    for (int i = 0; i < 10; ++i)
        wines.AppendRow(Wine("P", "A"));
    wines.EndUpdate();
    QCOMPARE(ended.count(), 0);
    cellar.EndUpdate();
    QCOMPARE(begun.count(), 1);
    QCOMPARE(ended.count(), 1);
    // No RowsInserted signal is sent during a bulk update; views refresh once when it ends.
    QCOMPARE(inserted.count(), 0);
    wines.AppendRow(Wine("P", "A"));
    QCOMPARE(inserted.count(), 1);
    // Outside an update each append sends RowsInserted, and this one carries the new row's index,
    // 10.
    QCOMPARE(inserted.at(0).at(0).toInt(), 10);
}

void TestCellarTable::removeRowsAndReorder() {
    Cellar cellar;
    CellarTable &table = cellar.Appellations();
    for (const char *key : {"a", "b", "c", "d", "e"})
        table.AppendRow({key}, 1);
    // 1 + 5 gives 6.
    table.AddReference(3, 5); // "d" has 6
    QSignalSpy removed(&table, &CellarTable::RowsRemoved);
    QSignalSpy reset(&table, &CellarTable::BulkUpdateEnded);
    // Row 99 does not exist and is ignored; rows 3 and 4 are adjacent, so a single RowsRemoved
    // covers them.
    table.RemoveRows({3, 4, 99});
    QCOMPARE(removed.count(), 1); // one run: the views hear exactly which rows went
    // The repeated index removes "b" once.
    table.RemoveRows({1, 1});
    QCOMPARE(table.GetListViewCaptions(), QStringList({"a", "c"}));
    QCOMPARE(removed.count(), 2);
    QCOMPARE(reset.count(), 0);
    table.AppendRow({"d"}, 6);
    table.AppendRow({"e"}, 1);
    // The table is a, c, d, e, and removing a, d and e is not one run, so views get one reset
    // instead of row signals.
    table.RemoveRows({0, 2, 3}); // scattered rows: one pass, one reset
    QCOMPARE(table.GetListViewCaptions(), QStringList({"c"}));
    QCOMPARE(reset.count(), 1);
    table.RemoveRows({0});
    table.AppendRow({"a"}, 1);
    table.AppendRow({"c"}, 1);
    table.AppendRow({"d"}, 6);
    QSignalSpy reordered(&table, &CellarTable::Reordered);
    // Each entry names the old row for that new position: old rows 2, 0, 1 give d, a, c, and the
    // count of 6 moves with "d".
    table.Reorder({2, 0, 1});
    QCOMPARE(table.GetListViewCaptions(), QStringList({"d", "a", "c"}));
    QCOMPARE(table.ReferenceCount(0), 6);
    // The signal carries the inverse map, from old row to new position: a to 1, c to 2, d to 0.
    QCOMPARE(reordered.at(0).at(0).value<QList<int>>(), QList<int>({1, 2, 0}));
    QCOMPARE(table.FindListItem("c"), 2);
}

QTEST_GUILESS_MAIN(TestCellarTable)
#include "test_cellar_table.moc"
