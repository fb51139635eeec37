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
};

void TestCellarTableModel::followsTableChanges() {
    Cellar cellar;
    CellarTableModel model(cellar.Producers());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.columnCount(), 5);
    QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Winemakers"));
    cellar.Producers().AppendRow({"A", "Rhône"});
    cellar.Producers().AppendRow({"B"});
    cellar.Producers().AppendRow({"C"});
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("Rhône"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    cellar.Producers().SetCell(1, 2, "France");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("France"));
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
    const QPersistentModelIndex selected(model.index(0, 1)); // the row "c"
    cellar.Appellations().Reorder({1, 2, 0});
    QCOMPARE(selected.row(), 2);
    QCOMPARE(selected.column(), 1);
    QCOMPARE(model.index(selected.row(), 0).data().toString(), QStringLiteral("c"));
}

QTEST_MAIN(TestCellarTableModel)
#include "test_cellar_table_model.moc"
