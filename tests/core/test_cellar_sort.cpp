/*
 * Checks how CellarSorter orders CellarTable rows. It covers typed comparison of numbers, dotted
 * addresses, dates and text; the default collator's alphabetical order; stable ties in both
 * directions; the multi-column sorts SortWines and SortProducers; repeating the last sort with
 * SortAsIs; and a custom comparison hook. It also checks that CompareCells gives a consistent
 * total order over mixed kinds of cell. Most tests fill a table of a fresh Cellar with Fill, sort
 * it, and compare one column read back with Column.
 */
#include "cellar/Cellar.h"
#include "cellar/CellarSorter.h"

#include <QTest>

namespace {

// Reads one column top to bottom so that a whole sorted result can be checked in a single
// QCOMPARE.
QStringList Column(const CellarTable &table, int column) {
    QStringList cells;
    for (int row = 0; row < table.RowCount(); ++row)
        cells.append(table.Cell(row, column));
    return cells;
}

// Clears first so that a table can be refilled, then makes each key a one-cell row, so only column
// 0 is ever set.
void Fill(CellarTable &table, const QStringList &keys) {
    table.Clear();
    for (const QString &key : keys)
        table.AppendRow({key});
}

} // namespace

class TestCellarSort : public QObject {
    Q_OBJECT
private slots:
    void typedOrder_data();
    void typedOrder();
    void defaultTextOrder_data();
    void defaultTextOrder();
    void descendingKeepsTiesInOrder();
    void multiColumnOrders();
    void sortAsIs();
    void customSort();
    void mixedKindsFormATotalOrder();
};

void TestCellarSort::typedOrder_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("sorted");
    // As text "10" would come before "9"; as numbers the order is 9, 10, 100.
    QTest::newRow("numbers") << QStringList{"10", "9", "100"} << QStringList{"9", "10", "100"};
    // " 1e1" still reads as the number ten despite its leading space, so it sorts last and keeps
    // the space in the result.
    QTest::newRow("decimals and signs")
        << QStringList{"1.5", "-2", " 1e1", "0.25"} << QStringList{"-2", "0.25", "1.5", " 1e1"};
    // Addresses compare part by part, so in the last part 3 comes before 20, where text order
    // would put ".20" first.
    QTest::newRow("addresses") << QStringList{"192.168.1.20", "192.168.1.3", "10.0.0.1"}
                               << QStringList{"10.0.0.1", "192.168.1.3", "192.168.1.20"};
    // Dates without zero padding still read as dates and compare by value, not by their text.
    QTest::newRow("dates") << QStringList{"2021-05-14", "1999-12-31", "2021-5-2"}
                           << QStringList{"1999-12-31", "2021-5-2", "2021-05-14"};
    // Empty cells sort before everything else, and the two empty cells stay together.
    QTest::newRow("empty first") << QStringList{"b", "", "A", ""} << QStringList{"", "", "A", "b"};
    // Text ignores case, and "Alpha" and "alpha" tie, so they keep their input order.
    QTest::newRow("text ignores case") << QStringList{"beta", "Alpha", "alpha", "Gamma"}
                                       << QStringList{"Alpha", "alpha", "beta", "Gamma"};
    // None of these reads as a number here, so all three sort as text, with the digit first.
    QTest::newRow("not numbers") << QStringList{"inf", "nan", "0x10"}
                                 << QStringList{"0x10", "inf", "nan"};
}

void TestCellarSort::typedOrder() {
    QFETCH(QStringList, cells);
    QFETCH(QStringList, sorted);
    Cellar cellar;
    Fill(cellar.Appellations(), cells);
    CellarSorter sorter;
    // Fixes the collator to English so the result does not depend on the machine's locale.
    sorter.SetCollator(QCollator(QLocale(QLocale::English)));
    // The third argument is the direction; true sorts ascending.
    sorter.Sort(cellar.Appellations(), 0, true);
    QCOMPARE(Column(cellar.Appellations(), 0), sorted);
}

void TestCellarSort::defaultTextOrder_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("sorted");
    // Lower-case words and accented capitals fall among the other names by their letter, not after
    // "Z" as plain code point order would put them.
    QTest::newRow("lower case and accents in their alphabetical places")
        << QStringList{"Yves Roux", "Domaine Marchand", "Domaine l'Hermitage",
                       "le Roux",   "van der Merwe",    "\u00C1lvaro",
                       "\u00C9gly"}
        << QStringList{"\u00C1lvaro", "Domaine l'Hermitage", "Domaine Marchand", "\u00C9gly",
                       "le Roux",     "van der Merwe",       "Yves Roux"};
    QTest::newRow("case ties keep their order, an accent sorts after its base letter")
        << QStringList{"\u00E9cole", "Ecole", "ecole", "Eden"}
        << QStringList{"Ecole", "ecole", "\u00E9cole", "Eden"};
}

void TestCellarSort::defaultTextOrder() {
    // The program's own collator, whatever the locale the tests run in (C.UTF-8 here).
    QFETCH(QStringList, cells);
    QFETCH(QStringList, sorted);
    Cellar cellar;
    Fill(cellar.Producers(), cells);
    CellarSorter sorter;
    // No SetCollator call here, so the sorter's own default collator decides.
    sorter.Sort(cellar.Producers(), 0, true);
    QCOMPARE(Column(cellar.Producers(), 0), sorted);
    // The single comparison agrees with the sort.
    for (qsizetype i = 1; i < sorted.size(); ++i)
        QVERIFY2(sorter.Compare(0, sorted[i - 1], sorted[i]) <= 0,
                 qPrintable(sorted[i - 1] + " / " + sorted[i]));
    // Case alone gives equality, which is why case ties in the sort keep their input order.
    QCOMPARE(sorter.Compare(0, "ecole", "ECOLE"), 0);
}

void TestCellarSort::descendingKeepsTiesInOrder() {
    Cellar cellar;
    CellarTable &table = cellar.Appellations();
    // "1" and "1.0" are equal as numbers, and the tag in column 1 shows where each row went.
    for (const auto &[key, tag] : {std::pair{"1", "a"}, {"2", "b"}, {"1.0", "c"}, {"2", "d"}})
        table.AppendRow({key, tag});
    CellarSorter sorter;
    sorter.Sort(table, 0, false);
    // Descending puts the 2s (b, d) before the 1s (a, c), and each tied pair stays in input order
    // rather than being reversed.
    QCOMPARE(Column(table, 1), QStringList({"b", "d", "a", "c"}));
    // The table records its last sort column and direction, which SortAsIs uses later.
    QCOMPARE(table.LastSortColumn(), 0);
    QVERIFY(!table.LastSortAscending());
}

void TestCellarSort::multiColumnOrders() {
    Cellar cellar;
    CellarTable &wines = cellar.Wines();
    // Producer, Cuvee, Appellation, Region, Country, Vintage, Color
    wines.AppendRow({"Z", "", "", "", "Italy", "2010", "Red"});
    wines.AppendRow({"A", "", "", "", "France", "2010", "Red"});
    wines.AppendRow({"B", "", "", "", "France", "2009", "White"});
    wines.AppendRow({"C", "", "", "", "Austria", "2010", "Red"});
    CellarSorter sorter;
    // Traced: the Reds Z, A and C come before the White B; all Reds share vintage 2010, so country
    // decides: Austria C, then France A, then Italy Z.
    SortWines(sorter, wines);
    // Color first, then Vintage, then Country, then Producer.
    QCOMPARE(Column(wines, 0), QStringList({"C", "A", "Z", "B"}));
    // LastSortColumn reports Color, column 6, the most significant key.
    QCOMPARE(wines.LastSortColumn(), 6);

    CellarTable &producers = cellar.Producers();
    producers.AppendRow({"B", "Loire", "France"});
    producers.AppendRow({"A", "Loire", "France"});
    producers.AppendRow({"C", "Alsace", "France"});
    producers.AppendRow({"D", "Wachau", "Austria"});
    // Traced: D (Austria) comes first; among the French rows region decides, with Alsace C before
    // Loire; inside Loire the name puts A before B.
    SortProducers(sorter, producers);
    QCOMPARE(Column(producers, 0), QStringList({"D", "C", "A", "B"}));
    // FindListItem's lookup gives row 2 for "A", its position after the sort, so the key index
    // follows the new order.
    QCOMPARE(producers.FindListItem("A"), 2); // the key index follows the new order
}

void TestCellarSort::sortAsIs() {
    Cellar cellar;
    CellarTable &table = cellar.Appellations();
    Fill(table, {"b", "c", "a"});
    CellarSorter sorter;
    sorter.SortAsIs(table); // never sorted: nothing moves
    QCOMPARE(Column(table, 0), QStringList({"b", "c", "a"}));
    // This sort leaves column 0 descending as the remembered sort.
    sorter.Sort(table, 0, false);
    table.AppendRow({"d"});
    // The appended "d" starts at the end, and repeating the remembered descending sort moves it to
    // the top.
    sorter.SortAsIs(table);
    QCOMPARE(Column(table, 0), QStringList({"d", "c", "b", "a"}));
}

void TestCellarSort::customSort() {
    Cellar cellar;
    CellarTable &table = cellar.Appellations();
    Fill(table, {"bb", "a", "ccc", "dd"});
    CellarSorter sorter;
    // Longer first; the standard comparison decides between texts of equal length.
    sorter.SetCustomSort([](int, const QString &a, const QString &b, bool &handled) {
        // Equal lengths are left unhandled, so the standard comparison puts "bb" before "dd".
        handled = a.size() != b.size();
        // Positive when b is longer, so longer texts go first: "ccc", then the two-letter texts,
        // then "a".
        return int(b.size() - a.size());
    });
    sorter.Sort(table, 0, true);
    QCOMPARE(Column(table, 0), QStringList({"ccc", "bb", "dd", "a"}));
    // A comparison that is no order at all still ends with every row kept.
    sorter.SetCustomSort([](int, const QString &, const QString &, bool &handled) {
        handled = true;
        // Always 1 contradicts itself, so only the content of the rows can be checked, not their
        // order.
        return 1;
    });
    sorter.Sort(table, 0, true);
    QStringList cells = Column(table, 0);
    // Sorting the copy removes the order from the comparison, so the test only checks that no row
    // was lost or duplicated.
    cells.sort();
    QCOMPARE(cells, QStringList({"a", "bb", "ccc", "dd"}));
}

void TestCellarSort::mixedKindsFormATotalOrder() {
    // "2" < "10" as numbers, "10" < "1a" and "1a" < "2" as texts would make a cycle; kinds
    // compare by kind so that every triple is consistent.
    const QStringList texts = {"2",          "10",         "1a",      "",         "abc",
                               "2021-05-14", "1999-01-01", "12:30",   "10.0.0.1", "9.9",
                               "1 000",      "B",          "0.0.0.0", "-5"};
    // Default settings and collator, so the kinds are told apart by CompareCells itself.
    const CellFormatSettings settings;
    const QCollator collator;
    for (const QString &a : texts) {
        for (const QString &b : texts) {
            const int ab = CompareCells(a, b, settings, collator);
            // Antisymmetry: swapping the arguments must negate the result, and 0 must stay 0.
            QCOMPARE(CompareCells(b, a, settings, collator), -ab);
            for (const QString &c : texts) {
                // Transitivity over every triple: if a <= b and b <= c, then a <= c must hold; a
                // failure prints the triple.
                if (ab <= 0 && CompareCells(b, c, settings, collator) <= 0)
                    QVERIFY2(CompareCells(a, c, settings, collator) <= 0,
                             qPrintable(a + " " + b + " " + c));
            }
        }
    }
}

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestCellarSort)
#include "test_cellar_sort.moc"
