/*
 * Checks that CellarTableModel, the item model over one CellarTable of a Cellar, follows every
 * change made to that table through the standard model signals. Each test attaches
 * QAbstractItemModelTester in QtTest mode, so any inconsistent signal sequence fails the test as
 * well as the explicit checks. Edits go to the table only, never to the model, and the model must
 * keep its rows, its persistent indexes and its filtered view in step. The cases are plain
 * appends, edits and removals, a bulk update between BeginUpdate and EndUpdate, a reorder, and a
 * filter that maps model rows to table rows.
 */
#include "cellar/Cellar.h"
#include "views/CellarTableModel.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTest>

class TestCellarTableModel : public QObject {
    Q_OBJECT
private slots:
    void followsTableChanges();
    void bulkUpdateResetsOnce();
    void reorderMovesPersistentIndexes();
    void filteredRowsFollowTheTable();
};

namespace {

// The keys the model shows, top to bottom.
QStringList ShownKeys(const CellarTableModel &model) {
    // Reads column 0 of each model row, so for a filtered model only the rows that pass the filter
    // count.
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row)
        keys.append(model.index(row, 0).data().toString());
    return keys;
}

// The keys of the table's rows that hold the text, in table order.
QStringList KeysHolding(const CellarTable &table, const QString &text) {
    // Mirrors the filter: a case-insensitive substring match on each row's caption, in table
    // order.
    QStringList keys;
    for (int row = 0; row < table.RowCount(); ++row) {
        if (table.Caption(row).contains(text, Qt::CaseInsensitive))
            keys.append(table.Caption(row));
    }
    return keys;
}

} // namespace

void TestCellarTableModel::followsTableChanges() {
    Cellar cellar;
    CellarTableModel model(cellar.Producers());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The model has five columns, whatever the table's row count, with "Winemakers" as the heading
    // of column 3.
    QCOMPARE(model.columnCount(), 5);
    QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Winemakers"));
    cellar.Producers().AppendRow({"A", "Rhône"});
    cellar.Producers().AppendRow({"B"});
    cellar.Producers().AppendRow({"C"});
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("Rhône"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Editing one cell must emit dataChanged exactly once.
    cellar.Producers().SetCell(1, 2, "France");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("France"));
    // Removing rows 0 and 2 of A, B and C leaves B alone at row 0.
    cellar.Producers().RemoveRows({0, 2});
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("B"));
    cellar.Clear();
    QCOMPARE(model.rowCount(), 0);
}

void TestCellarTableModel::bulkUpdateResetsOnce() {
    Cellar cellar;
    CellarTableModel model(cellar.Wines());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Between BeginUpdate and EndUpdate the clear and the 1000 appends must end in a single
    // modelReset, with no rowsInserted for each row.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    cellar.BeginUpdate();
    cellar.Wines().Clear();
    for (int i = 0; i < 1000; ++i)
        cellar.Wines().AppendRow({QString::number(i)});
    cellar.EndUpdate();
    QCOMPARE(resets.count(), 1);
    QCOMPARE(inserts.count(), 0);
    QCOMPARE(model.rowCount(), 1000);
}

void TestCellarTableModel::reorderMovesPersistentIndexes() {
    Cellar cellar;
    CellarTableModel model(cellar.Appellations());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const char *key : {"c", "a", "b"})
        cellar.Appellations().AppendRow({key});
    // Column 1 of row 0 is taken so the test can check that the column survives the move as well
    // as the row.
    const QPersistentModelIndex selected(model.index(0, 1)); // the row "c"
    // Each new row i takes the old row order[i]: the rows c, a, b become a, b, c, so "c" moves
    // from row 0 to row 2.
    cellar.Appellations().Reorder({1, 2, 0});
    QCOMPARE(selected.row(), 2);
    QCOMPARE(selected.column(), 1);
    QCOMPARE(model.index(selected.row(), 0).data().toString(), QStringLiteral("c"));
}

void TestCellarTableModel::filteredRowsFollowTheTable() {
    Cellar cellar;
    CellarTable &table = cellar.Appellations();
    CellarTableModel model(table);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const char *key : {"Pauillac", "Volnay", "Margaux", "Chablis", "Pomerol", "Madiran"})
        table.AppendRow({key});
    // "A" matches without regard to case, so every key but Pomerol is shown.
    model.SetFilterText("A");
    QCOMPARE(ShownKeys(model),
             (QStringList{"Pauillac", "Volnay", "Margaux", "Chablis", "Madiran"}));
    model.SetFilterText("au");
    // After each step the shown keys must equal the table's matching captions, and TableRow must
    // map each model row back to the table row with the same caption.
    const auto check = [&](const char *what) {
        QVERIFY2(ShownKeys(model) == KeysHolding(table, "au"), what);
        for (int row = 0; row < model.rowCount(); ++row)
            QCOMPARE(table.Caption(model.TableRow(row)), ShownKeys(model).at(row));
    };
    check("narrowed");
    // With "au" only Pauillac and Margaux are shown, so Margaux is model row 1 but table row 2,
    // and the hidden Volnay has no model row (-1).
    const QPersistentModelIndex margaux(model.index(1, 2));
    QCOMPARE(model.ModelRow(2), 1);
    QCOMPARE(model.ModelRow(1), -1); // Volnay, hidden

    table.AppendRow({"Saumur"});
    table.AppendRow({"Bandol"});
    check("appended");
    table.SetCell(1, 0, "Vauvert"); // now holds the text
    table.SetCell(0, 0, "Listrac"); // no longer does
    check("changed");
    // At this point the table holds Listrac, Vauvert, Margaux, Chablis, Pomerol, Madiran, Saumur
    // and Bandol.
    table.RemoveRows({3, 4}); // Chablis and Pomerol, both hidden
    check("hidden rows removed");
    table.RemoveRows({0});
    check("a row removed before the shown ones");
    // Reverses the five rows left, so the shown rows change order and the persistent Margaux index
    // must move with them.
    table.Reorder({4, 3, 2, 1, 0});
    check("reordered");
    QVERIFY(margaux.isValid());
    QCOMPARE(model.index(margaux.row(), 0).data().toString(), QStringLiteral("Margaux"));
    table.RemoveRows({0, 2}); // scattered: one reset
    check("scattered rows removed");

    // A persistent index on the shown Margaux row, to follow through filter changes.
    const QPersistentModelIndex selected(model.index(ShownKeys(model).indexOf("Margaux"), 0));
    model.SetFilterText("margaux");
    QCOMPARE(ShownKeys(model), QStringList{"Margaux"});
    QCOMPARE(selected.row(), 0); // the selection stays on its row
    model.SetFilterText("sau");
    // A filter that hides the row invalidates the index rather than moving it to another row.
    QVERIFY(!selected.isValid()); // hidden: nothing left to select
    model.SetFilterText(QString());
    QCOMPARE(model.rowCount(), table.RowCount());
    // Clearing the filter text shows every table row again and turns filtering off.
    QVERIFY(!model.IsFiltered());
}

QTEST_MAIN(TestCellarTableModel)
#include "test_cellar_table_model.moc"
