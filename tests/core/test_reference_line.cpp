/*
 * Table tests for ReferenceLine, which builds the line telling how many bottles refer to a
 * producer or appellation and what share of all wines that is. ReferencePercentage gives the share
 * alone. The share has two decimals and uses the given decimal separator, and ties round away from
 * zero. With no wines the line falls back to a fixed text with a zero count and a bare 0%.
 */
#include "cellar/ReferenceBookkeeping.h"

#include <QTest>

class TestReferenceLine : public QObject {
    Q_OBJECT
private slots:
    void line_data();
    void line();
    void winesHaveNoLine();
};

void TestReferenceLine::line_data() {
    // The kind travels as an int column and is cast back to CellarTableKind in line().
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("wines");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    const int producers = int(CellarTableKind::Producers);
    const int appellations = int(CellarTableKind::Appellations);
    const QChar dot = QLatin1Char('.');
    // 1 of 3 is 33.333...%, shown as 33.33.
    QTest::newRow("one of three") << producers << 1 << 3 << dot
                                  << "Producer referenced by 1 bottle(s) [33.33%]";
    // 2 of 3 is 66.666...%, which rounds up to 66.67.
    QTest::newRow("two of three rounds up")
        << producers << 2 << 3 << dot << "Producer referenced by 2 bottle(s) [66.67%]";
    QTest::newRow("desktop decimal comma") << producers << 1 << 3 << QChar(QLatin1Char(','))
                                           << "Producer referenced by 1 bottle(s) [33,33%]";
    QTest::newRow("appellation, all wines")
        << appellations << 3 << 3 << dot << "Appellation referenced by 3 bottle(s) [100.00%]";
    QTest::newRow("none of four") << appellations << 0 << 4 << dot
                                  << "Appellation referenced by 0 bottle(s) [0.00%]";
    // 1 of 8 is exactly 12.5%, still padded to two decimals.
    QTest::newRow("exact half digit")
        << producers << 1 << 8 << dot << "Producer referenced by 1 bottle(s) [12.50%]";
    // 1 of 800 is exactly 0.125%, and the tie goes up to 0.13.
    QTest::newRow("exact tie rounds away from zero")
        << producers << 1 << 800 << dot << "Producer referenced by 1 bottle(s) [0.13%]";
    // Without wines the line is fixed, whatever the count says: nothing is divided by zero.
    QTest::newRow("no wines, stale count")
        << producers << 5 << 0 << dot << "Producer referenced by 0 bottle(s) [0%]";
    QTest::newRow("no wines, appellation") << appellations << 0 << 0 << QChar(QLatin1Char(','))
                                           << "Appellation referenced by 0 bottle(s) [0%]";
    // Counts are not recomputed between opens: a modified wine can push one above the wines.
    QTest::newRow("count above the wines")
        << producers << 4 << 3 << dot << "Producer referenced by 4 bottle(s) [133.33%]";
    // Negative counts are not clamped: -1 of 3 gives -33.33%.
    QTest::newRow("count below zero")
        << producers << -1 << 3 << dot << "Producer referenced by -1 bottle(s) [-33.33%]";
    // 1 of 100000 is 0.001%, which rounds to 0.00 instead of switching to the fixed no-wine text.
    QTest::newRow("large cellar") << producers << 1 << 100000 << dot
                                  << "Producer referenced by 1 bottle(s) [0.00%]";
    // Both values are at the int maximum, where count times 100 would not fit in an int, yet the
    // share must still come out as 100.00.
    QTest::newRow("large count") << producers << 2147483647 << 2147483647 << dot
                                 << "Producer referenced by 2147483647 bottle(s) [100.00%]";
}

void TestReferenceLine::line() {
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(int, wines);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);
    QCOMPARE(ReferenceLine(CellarTableKind(kind), count, wines, separator), expected);
}

// Wines get an empty line. ReferencePercentage with no wines gives the bare 0, matching the [0%]
// of the fixed line.
void TestReferenceLine::winesHaveNoLine() {
    QCOMPARE(ReferenceLine(CellarTableKind::Wines, 1, 3, QLatin1Char('.')), QString());
    QCOMPARE(ReferencePercentage(1, 3, QLatin1Char('.')), QStringLiteral("33.33"));
    QCOMPARE(ReferencePercentage(1, 0, QLatin1Char('.')), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestReferenceLine)
#include "test_reference_line.moc"
