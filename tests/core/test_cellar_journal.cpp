#include "cellar/Cellar.h"
#include "cellar/CellarJournal.h"
#include "cellar/CellarSorter.h"
#include "cellar/WineOperations.h"
#include "interchange/CsvFile.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTest>

#include <functional>

namespace {

// Everything of the tables that a user or a file could see: cells, counts and last sorts.
struct Snapshot {
    QList<QStringList> rows[3];
    QList<qint32> counts[3];
    int sortColumn[3] = {};
    bool sortAscending[3] = {};

    explicit Snapshot(const Cellar &cellar) {
        for (int kind = 0; kind < 3; ++kind) {
            const CellarTable &table = cellar.Table(CellarTableKind(kind));
            for (int row = 0; row < table.RowCount(); ++row) {
                rows[kind].append(table.RowCells(row));
                counts[kind].append(table.ReferenceCount(row));
            }
            sortColumn[kind] = table.LastSortColumn();
            sortAscending[kind] = table.LastSortAscending();
        }
    }
    bool operator==(const Snapshot &other) const {
        for (int kind = 0; kind < 3; ++kind) {
            if (rows[kind] != other.rows[kind] || counts[kind] != other.counts[kind] ||
                sortColumn[kind] != other.sortColumn[kind] ||
                sortAscending[kind] != other.sortAscending[kind])
                return false;
        }
        return true;
    }
};

QStringList Wine(const QString &producer, const QString &appellation, int quantity) {
    QStringList cells(WineColumn::Count);
    cells[WineColumn::Producer] = producer;
    cells[WineColumn::Appellation] = appellation;
    cells[WineColumn::Quantity] = QString::number(quantity);
    return cells;
}

// Runs one change with a journal attached and returns the journal.
CellarJournal Record(Cellar &cellar, const std::function<void()> &change) {
    CellarJournal journal;
    cellar.SetJournal(&journal);
    change();
    cellar.SetJournal(nullptr);
    return journal;
}

} // namespace

class TestCellarJournal : public QObject {
    Q_OBJECT
private slots:
    void randomChangesUndoneAndRedone();
    void clearKeepsTheRowsOnce();
    void sortAfterOneAddIsSmall();
};

// Every kind of change a command makes, in a random order: undone one by one to the start, the
// tables are the opened document again, cell for cell and count for count; redone, they are the
// end state again.
void TestCellarJournal::randomChangesUndoneAndRedone() {
    QRandomGenerator random(20261213);
    Cellar cellar;
    CellarSorter sorter;
    const QStringList producers = {"Clos A", "Clos B", "Domaine C", "Château D", ""};
    const QStringList appellations = {"Margaux", "Chablis", "Pomerol", ""};
    for (int i = 0; i < 40; ++i)
        AddWineRow(cellar, Wine(producers[i % 5], appellations[i % 4], i), AutoPopulate{});
    SortOpenedCellar(sorter, cellar);

    const auto anyRows = [&](const CellarTable &table) {
        QList<int> rows;
        for (int row = 0; row < table.RowCount(); ++row) {
            if (random.bounded(3) == 0)
                rows.append(row);
        }
        return rows;
    };
    const QList<std::function<void()>> changes = {
        [&] {
            AddWineRow(cellar,
                       Wine(producers[random.bounded(5)] + QString::number(random.bounded(3)),
                            appellations[random.bounded(4)], random.bounded(12)),
                       AutoPopulate{random.bounded(2) == 0, random.bounded(2) == 0});
            sorter.SortAsIs(cellar.Wines());
        },
        [&] {
            if (cellar.Wines().RowCount() > 0)
                ModifyWineRow(cellar, random.bounded(cellar.Wines().RowCount()),
                              Wine("Modified", appellations[random.bounded(4)], 3),
                              AutoPopulate{true, random.bounded(2) == 0});
        },
        [&] { DeleteWineRows(cellar, anyRows(cellar.Wines())); },
        [&] { cellar.ClearWines(); },
        [&] { cellar.Producers().RemoveRows(anyRows(cellar.Producers())); },
        [&] { cellar.Appellations().Clear(); },
        [&] {
            if (cellar.Producers().RowCount() > 0)
                cellar.Producers().SetCell(random.bounded(cellar.Producers().RowCount()), 1,
                                           "Loire");
        },
        [&] {
            sorter.Sort(cellar.Wines(), random.bounded(WineColumn::Count), random.bounded(2) == 0);
        },
        [&] { SortOpenedCellar(sorter, cellar); },
        [&] { cellar.RebuildReferenceCounts(); },
        [&] {
            QByteArray csv = "Appellation;Region;Country\r\nMargaux;Bordeaux;France\r\n"
                             "Vouvray;Loire;France\r\nClos X;Loire;France;Ann\r\n";
            QBuffer buffer(&csv);
            ImportFromCSVFile(buffer, "list.csv", cellar, CsvImportOptions{});
        },
    };

    QList<Snapshot> states{Snapshot(cellar)};
    QList<CellarJournal> journals;
    for (int step = 0; step < 300; ++step) {
        journals.append(Record(cellar, changes[random.bounded(int(changes.size()))]));
        states.append(Snapshot(cellar));
    }
    // Undone newest first; each undo gives the journal that redoes it.
    for (qsizetype step = journals.size() - 1; step >= 0; --step) {
        journals[step] = journals[step].ApplyTo(cellar);
        QVERIFY2(Snapshot(cellar) == states[step], qPrintable(QString::number(step)));
    }
    for (qsizetype step = 0; step < journals.size(); ++step) {
        journals[step] = journals[step].ApplyTo(cellar);
        QVERIFY2(Snapshot(cellar) == states[step + 1], qPrintable(QString::number(step)));
    }
}

// Clearing 10,000 wines keeps each removed row once: its ids, its place and its count.
void TestCellarJournal::clearKeepsTheRowsOnce() {
    Cellar cellar;
    for (int i = 0; i < 10000; ++i)
        AddWineRow(cellar, Wine(QString::number(i % 50), "Margaux", i), AutoPopulate{});
    const Snapshot before(cellar);
    const CellarJournal journal = Record(cellar, [&] { cellar.ClearWines(); });
    QVERIFY(journal.Size() <= size_t(10000) * (WineColumn::Count + 2) + 100);
    const CellarJournal redo = journal.ApplyTo(cellar);
    QVERIFY(Snapshot(cellar) == before);
    QVERIFY(redo.Size() < 10000 + 100); // putting them back is undone by their places alone
}

// Adding one wine to a sorted table and sorting again moves one row: the way back is a few runs,
// not a permutation of the whole table.
void TestCellarJournal::sortAfterOneAddIsSmall() {
    Cellar cellar;
    CellarSorter sorter;
    for (int i = 0; i < 5000; ++i)
        AddWineRow(cellar, Wine(QString::number(i).rightJustified(5, '0'), "", 1),
                   AutoPopulate{false, false});
    sorter.Sort(cellar.Wines(), WineColumn::Producer, true);
    const Snapshot before(cellar);
    const CellarJournal journal = Record(cellar, [&] {
        AddWineRow(cellar, Wine("02500x", "", 1), AutoPopulate{false, false});
        sorter.SortAsIs(cellar.Wines());
    });
    QVERIFY2(journal.Size() < 32, qPrintable(QString::number(journal.Size())));
    journal.ApplyTo(cellar);
    QVERIFY(Snapshot(cellar) == before);
}

QTEST_GUILESS_MAIN(TestCellarJournal)
#include "test_cellar_journal.moc"
