/*
 * Checks TableRowFilter against a brute-force reference, MatchingRows, which walks every row
 * through RowMatches and an optional RowCondition. Each test builds a Cellar and binds a filter to
 * its wines table. It then drives the filter with SetText, SetOptions and SetCondition, and meets
 * table edits with the calls a model would forward: InsertShown, EraseShown, RowsRemoved,
 * Reordered, NoteRowTexts and Recompute. Rows is compared with the reference after each step.
 * Seeded random cellars make long typing sequences repeatable, and the ready-to-drink condition is
 * checked both on its own and through the filter for a fixed year.
 */
#include "cellar/Cellar.h"
#include "cellar/CellarFind.h"
#include "cellar/CellarSorter.h"
#include "cellar/TableRowFilter.h"
#include "cellar/WineRowColour.h"

#include <QRandomGenerator>
#include <QTest>

// The quick filter gives exactly the rows that Find would match, in table order, whatever way
// the text was reached (typed letter by letter, shortened, replaced) and whatever happened to the
// table meanwhile.

namespace {

// Sets only producer, appellation, quantity, drink-by and notes, plus a Country that is always
// "France". That is why the "any cell" row expects all four wines to match "france".
QStringList Wine(const QString &producer, const QString &appellation, const QString &quantity,
                 const QString &drinkBy, const QString &notes = {}) {
    QStringList cells(WineColumn::Count);
    cells[WineColumn::Producer] = producer;
    cells[WineColumn::Appellation] = appellation;
    cells[WineColumn::Country] = QStringLiteral("France");
    cells[WineColumn::Quantity] = quantity;
    cells[WineColumn::DrinkBy] = drinkBy;
    cells[WineColumn::Notes] = notes;
    return cells;
}

// The rows Find matches, one by one: what the filter must show.
std::vector<int> MatchingRows(const CellarTable &table, const QString &text,
                              const FindOptions &options = {},
                              const TableRowFilter::RowCondition &condition = {}) {
    std::vector<int> rows;
    for (int row = 0; row < table.RowCount(); ++row) {
        // A missing condition places no limit. Rows are tested upward, so the expected list is
        // ascending, the order the filter's Rows must have.
        if ((!condition || condition(table, row)) && RowMatches(table, row, text, options))
            rows.push_back(row);
    }
    return rows;
}

// Pairs such as "Côte"/"cote", the curly and the straight apostrophe, and "Nuits"/"NUITS" put
// accent, case and apostrophe variants side by side. The empty entry can make a cell start or end
// with a bare blank.
const QStringList kWords = {"Côte",        "cote",  "Château", "Chablis", "L\u2019Ermite",
                            "l'ermite",    "Nuits", "NUITS",   "Volnay",  "Ürzig",
                            "Ökonomierat", "",      "Saint",   "Émile",   "chêne",
                            "ch",          "x"};

// A cellar of wines whose cells are drawn from a few words with accents and cases, so that
// texts repeat across rows and columns as they do in a real cellar.
void FillRandomly(Cellar &cellar, int wines, quint32 seed) {
    // A fixed seed gives the same cellar on every run, so a failing step can be replayed.
    QRandomGenerator random(seed);
    const auto word = [&] { return kWords.at(random.bounded(int(kWords.size()))); };
    for (int wine = 0; wine < wines; ++wine) {
        QStringList cells(WineColumn::Count);
        for (QString &cell : cells)
            cell = random.bounded(3) == 0 ? QString() : word() + QLatin1Char(' ') + word();
        cellar.Wines().AppendRow(cells);
    }
}

} // namespace

class TestTableRowFilter : public QObject {
    Q_OBJECT
private slots:
    void matchesAsFindDoes_data();
    void matchesAsFindDoes();
    void typingNarrowsAndWidens();
    void followsTheTable();
    void learnsNewTexts();
    void afterTheCellarWasEmptied();
    void readyToDrink_data();
    void readyToDrink();
};

void TestTableRowFilter::matchesAsFindDoes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("ignoreAccents");
    QTest::addColumn<QList<int>>("rows");
    // With accents ignored and case folded, "cote" hits row 0 through "Côte" and row 1 through
    // "COTEAUX". Keeping accents ("côte") or case ("Cote") leaves only row 0.
    QTest::newRow("accents and case folded") << "cote" << false << true << QList<int>{0, 1};
    QTest::newRow("upper case typed") << "COTE" << false << true << QList<int>{0, 1};
    QTest::newRow("accents kept") << "côte" << false << false << QList<int>{0};
    QTest::newRow("case kept") << "Cote" << true << true << QList<int>{0};
    // The typed straight apostrophe must match the curly one in row 2's producer.
    QTest::newRow("curly apostrophe") << "l'ermite" << false << true << QList<int>{2};
    QTest::newRow("any cell, in table order")
        << "france" << false << true << QList<int>{0, 1, 2, 3};
    // Matching is by substring: "ruit" lies inside row 3's notes, "Fruity".
    QTest::newRow("inside a word of the notes") << "ruit" << false << true << QList<int>{3};
    QTest::newRow("nothing") << "zzz" << false << true << QList<int>{};
    // The blank belongs to the text, so "e d" is found only across "Côte de Nuits" in row 0.
    QTest::newRow("blank counts") << "e d" << false << true << QList<int>{0};
}

void TestTableRowFilter::matchesAsFindDoes() {
    QFETCH(QString, text);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, ignoreAccents);
    QFETCH(QList<int>, rows);
    Cellar cellar;
    CellarTable &wines = cellar.Wines();
    wines.AppendRow(Wine("Domaine Côte", "Côte de Nuits", "6", "2030"));
    wines.AppendRow(Wine("COTEAUX", "Volnay", "1", ""));
    wines.AppendRow(Wine("Clos L\u2019Ermite", "Chablis", "0", "2001"));
    wines.AppendRow(Wine("Mas", "Cahors", "2", "2020", "Fruity"));
    const FindOptions options{caseSensitive, ignoreAccents};
    TableRowFilter filter(wines);
    filter.SetOptions(options);
    filter.SetText(text);
    // Any non-empty text makes the filter active, even one that shows no row, as in the "nothing"
    // case.
    QVERIFY(filter.IsActive());
    QCOMPARE(filter.Rows(), MatchingRows(wines, text, options));
    // Rows is turned into a QList so it can be compared with the data column.
    QCOMPARE(QList<int>(filter.Rows().begin(), filter.Rows().end()), rows);
    QCOMPARE(filter.ShownCount(), int(rows.size()));
}

void TestTableRowFilter::typingNarrowsAndWidens() {
    Cellar cellar;
    FillRandomly(cellar, 400, 7);
    const CellarTable &wines = cellar.Wines();
    TableRowFilter filter(wines);
    // Letter by letter, back again, a text that does not extend the last one, and the ready
    // condition switched on and off in the middle.
    const QStringList steps = {"c",   "ch",     "cha",  "chab", "cha",  "c",         "",
                               "e",   "er",     "'e",   "l'e",  "l'er", "L\u2019ER", "côtes",
                               "cot", "nuits ", "nuit", "ü",    "ür",   "u"};
    // Steps 10 to 14 run with a condition that keeps producers of even length, and step 15 clears
    // it again. Both switches therefore happen in the middle of typing, between text changes.
    for (int i = 0; i < steps.size(); ++i) {
        if (i == 10)
            filter.SetCondition([](const CellarTable &table, int row) {
                return table.Cell(row, WineColumn::Producer).size() % 2 == 0;
            });
        if (i == 15)
            filter.SetCondition({});
        filter.SetText(steps[i]);
        // With an empty text and no condition, the filter is inactive and lists no rows at all,
        // not every row. Otherwise the reference applies the same even-length rule, but only while
        // a condition is set.
        const auto rows = steps[i].isEmpty() && !filter.HasCondition()
                              ? std::vector<int>()
                              : MatchingRows(wines, steps[i], {}, [&](const CellarTable &t, int r) {
                                    return !filter.HasCondition() ||
                                           t.Cell(r, WineColumn::Producer).size() % 2 == 0;
                                });
        QVERIFY2(filter.Rows() == rows, qPrintable(steps[i]));
        // The filter is active exactly when there is some text or a condition. Step 6 sets an
        // empty text with no condition, so it must report inactive.
        QCOMPARE(filter.IsActive(), !steps[i].isEmpty() || filter.HasCondition());
    }
}

void TestTableRowFilter::followsTheTable() {
    Cellar cellar;
    FillRandomly(cellar, 200, 11);
    CellarTable &wines = cellar.Wines();
    TableRowFilter filter(wines);
    filter.SetText("ch");
    filter.SetText("cha"); // a narrowed state, as after typing
    // Compares against "cha", the text set last, after each forwarded change.
    const auto check = [&](const char *what) {
        QVERIFY2(filter.Rows() == MatchingRows(wines, "cha"), what);
    };

    // What the table's model forwards: an appended row, a row that now matches, a row that no
    // longer does, removed rows, and a sort.
    const auto change = [&](int row) {
        // Mirrors what the model forwards for one changed row. PositionOf gives the row's index
        // among the shown rows, or a negative value. The row is erased, or inserted at
        // InsertionPoint, only when its shown state and Passes disagree.
        const int position = filter.PositionOf(row);
        const bool passes = filter.Passes(row);
        if (position >= 0 && !passes)
            filter.EraseShown(position);
        else if (position < 0 && passes)
            filter.InsertShown(filter.InsertionPoint(row), row);
    };
    // "Chamonix" contains "cha", so the new row passes. Being appended, it has the highest row
    // index, so inserting it at ShownCount keeps Rows ascending.
    const int added = wines.AppendRow(Wine("x", "x", "1", "", "Chamonix"));
    if (filter.Passes(added))
        filter.InsertShown(filter.ShownCount(), added);
    check("appended row");
    // Takes the last matching row, unless that is the row just appended, in which case it takes
    // the first. Overwriting every cell with "x" then makes that row fail "cha".
    const int lacking = MatchingRows(wines, "cha").back() == added
                            ? MatchingRows(wines, "cha").front()
                            : MatchingRows(wines, "cha").back();
    for (int column = 0; column < wines.ColumnCount(); ++column)
        wines.SetCell(lacking, column, "x");
    change(lacking);
    check("row changed so it no longer matches");
    // Picks the first row not currently shown. A Sweetness of "Chaptalised" makes it contain
    // "cha".
    const int gaining = [&] {
        for (int row = 0; row < wines.RowCount(); ++row) {
            if (filter.PositionOf(row) < 0)
                return row;
        }
        return -1;
    }();
    wines.SetCell(gaining, WineColumn::Sweetness, "Chaptalised");
    change(gaining);
    check("row changed so it matches");
    wines.RemoveRows({3, 4, 5, 6});
    // The filter is given the first and the last removed index, so RowsRemoved(3, 6) covers four
    // rows. Shown rows above 6 must move down by four.
    filter.RowsRemoved(3, 6);
    check("rows removed");
    QList<int> newIndexOfOld;
    // The order the table emits on Reordered while sorting is captured, then passed to the filter
    // by hand as the model would. Afterwards Rows must still be ascending.
    QObject::connect(&wines, &CellarTable::Reordered,
                     [&](const QList<int> &order) { newIndexOfOld = order; });
    CellarSorter sorter;
    sorter.Sort(wines, WineColumn::Notes, false);
    filter.Reordered(newIndexOfOld);
    check("sorted");
    QVERIFY(std::is_sorted(filter.Rows().begin(), filter.Rows().end()));
    // Narrowing from the updated state must still agree with Find. Every forwarded change
    // therefore has to leave a state that later typing can build on.
    filter.SetText("chap");
    QVERIFY(filter.Rows() == MatchingRows(wines, "chap"));
}

void TestTableRowFilter::learnsNewTexts() {
    // Only the columns where some text holds the filter text are looked at: a text that comes
    // into another column must be found all the same, told while the filter is inactive or not.
    Cellar cellar;
    CellarTable &wines = cellar.Wines();
    TableRowFilter filter(wines);
    wines.AppendRow(Wine("Mas", "Cahors", "1", ""));
    wines.AppendRow(Wine("Clos", "Madiran", "1", ""));
    // The rows were appended straight to the table, so their texts are reported to the filter
    // here, before any filter text is set.
    filter.NoteRowTexts(0);
    filter.NoteRowTexts(1);
    filter.SetText("cahors");
    QCOMPARE(filter.Rows(), (std::vector<int>{0}));

    // Sweetness held no text with "cahors" before this change, yet Passes must still see it.
    // InsertShown(1, 1) then places row 1 after row 0.
    wines.SetCell(1, WineColumn::Sweetness, "Sweet as Cahors");
    QVERIFY(filter.Passes(1));
    filter.InsertShown(1, 1);
    filter.SetText("as cahors"); // narrowing keeps looking at the new column
    QCOMPARE(filter.Rows(), (std::vector<int>{1}));
    // Shortening the text widens the result back to both rows.
    filter.SetText("cahor");
    QCOMPARE(filter.Rows(), (std::vector<int>{0, 1}));

    // With the text empty the filter is inactive. After these changes, row 0 holds "Cahors" only
    // in its notes, and NoteRowTexts(0) reports the change.
    filter.SetText("");
    wines.SetCell(0, WineColumn::Appellation, "Madiran");
    wines.SetCell(0, WineColumn::Notes, "like a Cahors");
    filter.NoteRowTexts(0);
    filter.SetText("cahors");
    QCOMPARE(filter.Rows(), (std::vector<int>{0, 1}));
}

void TestTableRowFilter::afterTheCellarWasEmptied() {
    Cellar cellar;
    FillRandomly(cellar, 50, 3);
    TableRowFilter filter(cellar.Wines());
    filter.SetText("ch");
    QVERIFY(filter.ShownCount() > 0);
    // The ids of the old texts go to new ones: nothing the filter knew may stay.
    cellar.Clear();
    for (const char *producer : {"Zind", "Chave", "Zero", "Chidaine"})
        cellar.Wines().AppendRow(Wine(producer, "Zz", "1", ""));
    // After Clear and the refill, Recompute must rebuild from the table alone. Only "Chave" (row
    // 1) and "Chidaine" (row 3) contain "ch", since every other cell is "Zz", "1", "France" or
    // empty.
    filter.Recompute();
    QCOMPARE(filter.Rows(), (std::vector<int>{1, 3}));
    // Narrowing from the recomputed state keeps only "Chidaine".
    filter.SetText("chi");
    QCOMPARE(filter.Rows(), (std::vector<int>{3}));
}

void TestTableRowFilter::readyToDrink_data() {
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("drinkBy");
    QTest::addColumn<bool>("ready");
    // For the year 2026, a wine is ready when its quantity is a whole number above zero and its
    // drink-by is a year no later than 2026. Each of the other rows breaks exactly one of these.
    QTest::newRow("this year") << "3"
                               << "2026" << true;
    QTest::newRow("past year") << "1"
                               << "2001" << true;
    QTest::newRow("next year") << "3"
                               << "2027" << false;
    QTest::newRow("no bottles left") << "0"
                                     << "2001" << false;
    QTest::newRow("no Drink By") << "3"
                                 << "" << false;
    QTest::newRow("Drink By not a year") << "3"
                                         << "soon" << false;
    QTest::newRow("quantity not a number") << "NV"
                                           << "2001" << false;
    QTest::newRow("quantity empty") << ""
                                    << "2001" << false;
    QTest::newRow("negative quantity") << "-2"
                                       << "2001" << false;
}

void TestTableRowFilter::readyToDrink() {
    QFETCH(QString, quantity);
    QFETCH(QString, drinkBy);
    QFETCH(bool, ready);
    // IsReadyToDrink is checked directly, then through ReadyToDrinkCondition on a filter whose two
    // rows share the same quantity and drink-by.
    QCOMPARE(IsReadyToDrink(quantity, drinkBy, 2026), ready);
    Cellar cellar;
    cellar.Wines().AppendRow(Wine("Clos", "Chablis", quantity, drinkBy));
    cellar.Wines().AppendRow(Wine("Mas", "Cahors", quantity, drinkBy));
    TableRowFilter filter(cellar.Wines());
    filter.SetCondition(ReadyToDrinkCondition(2026));
    // A condition alone, with no text, makes the filter show every ready row, so here it shows
    // both rows or neither.
    QCOMPARE(filter.ShownCount(), ready ? 2 : 0);
    filter.SetText("cahors"); // the text narrows the ready wines
    QCOMPARE(filter.ShownCount(), ready ? 1 : 0);
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestTableRowFilter)
#include "test_table_row_filter.moc"
