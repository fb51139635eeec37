/*
 * Saves a ColumnLayout of widths, column order and shown flags to an in-memory settings store and
 * reads it back. It checks both the stored text and how each damaged part is replaced. Every store
 * made by Store wraps the same shared backend, so a layout written through one store object can be
 * read through another.
 */
#include "settings/ColumnLayout.h"
#include "settings/MemoryRegistryBackend.h"
#include "settings/TQelRegistryEnhanced.h"

#include <QTest>

// A view's column layout goes to the settings store and comes back; whatever part of it was
// damaged or no longer fits the columns falls back to the designed layout, never to a view with
// a column twice, one missing or none shown.

namespace {

std::unique_ptr<TQelRegistryEnhanced> Store(const std::shared_ptr<MemoryRegistryBackend> &backend) {
    // The backend is shared, not owned, which is what lets separate store objects see the same
    // values.
    auto store = std::make_unique<TQelRegistryEnhanced>(backend);
    store->SetKey(QStringLiteral("Software\\Korvane\\Cuvarium"));
    return store;
}

// The fallback for three columns: these widths, natural order and every column shown.
const ColumnLayout kDefaults = DefaultColumnLayout({350, 300, 150});

} // namespace

class TestColumnLayout : public QObject {
    Q_OBJECT
private slots:
    void roundTrip();
    void damagedParts_data();
    void damagedParts();
};

void TestColumnLayout::roundTrip() {
    auto backend = std::make_shared<MemoryRegistryBackend>();
    const ColumnLayout chosen{{120, 80, 200}, {2, 0, 1}, {true, false, true}};
    SaveColumnLayout(*Store(backend), QStringLiteral("Appellations"), chosen);
    auto store = Store(backend);
    // Each part is stored as comma-separated text under its own value name, with the shown flags
    // as 1 and 0.
    QCOMPARE(store->GetValue(QStringLiteral("Columns\\Appellations")).toString(),
             QStringLiteral("120, 80, 200"));
    QCOMPARE(store->GetValue(QStringLiteral("Columns\\AppellationsOrder")).toString(),
             QStringLiteral("2, 0, 1"));
    QCOMPARE(store->GetValue(QStringLiteral("Columns\\AppellationsShown")).toString(),
             QStringLiteral("1, 0, 1"));
    const ColumnLayout loaded = LoadColumnLayout(*store, QStringLiteral("Appellations"), kDefaults);
    QCOMPARE(loaded, chosen);
    // Shown columns follow display order: order 2, 0, 1 with column 1 hidden gives 2, 0.
    QCOMPARE(loaded.ShownColumns(), (QList<int>{2, 0}));
    // Another table's layout is its own.
    QCOMPARE(LoadColumnLayout(*store, QStringLiteral("Producers"), kDefaults), kDefaults);
}

void TestColumnLayout::damagedParts_data() {
    QTest::addColumn<QString>("widths");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QList<int>>("expectedWidths");
    QTest::addColumn<QList<int>>("expectedOrder");
    QTest::addColumn<QList<int>>("expectedShownColumns");
    // Each part falls back on its own; a bad order resets only the order, here to 0, 1, 2.
    QTest::newRow("column twice") << ""
                                  << "0, 0, 1"
                                  << "" << QList<int>{350, 300, 150} << QList<int>{0, 1, 2}
                                  << QList<int>{0, 1, 2};
    QTest::newRow("column missing")
        << ""
        << "2, 1"
        << "" << QList<int>{350, 300, 150} << QList<int>{0, 1, 2} << QList<int>{0, 1, 2};
    QTest::newRow("no such column")
        << ""
        << "3, 1, 0"
        << "" << QList<int>{350, 300, 150} << QList<int>{0, 1, 2} << QList<int>{0, 1, 2};
    // An order is kept, but hiding every column is refused, so all columns are shown again.
    QTest::newRow("nothing shown")
        << ""
        << "2, 1, 0"
        << "0, 0, 0" << QList<int>{350, 300, 150} << QList<int>{2, 1, 0} << QList<int>{2, 1, 0};
    QTest::newRow("widths that are no widths")
        << "0, -5, 99999"
        << ""
        << "" << QList<int>{350, 300, 150} << QList<int>{0, 1, 2} << QList<int>{0, 1, 2};
    // Bad entries are replaced one by one: "wide" takes the default 300, and "x" leaves column 2
    // shown while column 0 stays hidden.
    QTest::newRow("a word among the widths")
        << "120, wide, 90"
        << ""
        << "0, 1, x" << QList<int>{120, 300, 90} << QList<int>{0, 1, 2} << QList<int>{1, 2};
    // Extra entries are cut to the table's three columns, so the order's last entry and the fourth
    // flag are dropped.
    QTest::newRow("more columns than the table has")
        << "1, 2, 3, 4"
        << "1, 0, 2, 3"
        << "1, 1, 1, 0" << QList<int>{1, 2, 3} << QList<int>{1, 0, 2} << QList<int>{1, 0, 2};
}

void TestColumnLayout::damagedParts() {
    QFETCH(QString, widths);
    QFETCH(QString, order);
    QFETCH(QString, shown);
    QFETCH(QList<int>, expectedWidths);
    QFETCH(QList<int>, expectedOrder);
    QFETCH(QList<int>, expectedShownColumns);
    auto backend = std::make_shared<MemoryRegistryBackend>();
    auto store = Store(backend);
    const auto put = [&](const char *name, const QString &text) {
        // Empty text leaves the value unset, so that part loads as missing rather than as an empty
        // entry.
        if (!text.isEmpty())
            store->SetValue(QStringLiteral("Columns\\") + QLatin1String(name), text);
    };
    put("Wines", widths);
    put("WinesOrder", order);
    put("WinesShown", shown);
    const ColumnLayout loaded = LoadColumnLayout(*store, QStringLiteral("Wines"), kDefaults);
    QCOMPARE(loaded.widths, expectedWidths);
    QCOMPARE(loaded.order, expectedOrder);
    QCOMPARE(loaded.ShownColumns(), expectedShownColumns);
}

QTEST_GUILESS_MAIN(TestColumnLayout)
#include "test_column_layout.moc"
