/*
 * Tests row searching and wine row colouring. The data-driven cases work in pairs: each _data slot
 * fills a table of inputs and expected results, and its partner fetches one row at a time. folding
 * checks RowMatches on a one-row table. findFromStart and customFind check how FindRow walks
 * forward and how a callback can override the match. wineColours checks the colour chosen from
 * quantity and drink-by text, with the current year fixed at 2026.
 */
#include "cellar/Cellar.h"
#include "cellar/CellarFind.h"
#include "cellar/WineRowColour.h"

#include <QTest>

class TestCellarFind : public QObject {
    Q_OBJECT
private slots:
    void folding_data();
    void folding();
    void findFromStart();
    void customFind();
    void wineColours_data();
    void wineColours();
};

void TestCellarFind::folding_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("ignoreAccents");
    QTest::addColumn<bool>("found");
    // Each row gives the search text, one cell, the case-sensitive and ignore-accents flags, and
    // whether the row should match.
    QTest::newRow("accents ignored") << "cote"
                                     << "Côte de Nuits" << false << true << true;
    QTest::newRow("upper case") << "COTE"
                                << "Côte de Nuits" << false << true << true;
    QTest::newRow("accents kept") << "côte"
                                  << "CÔTE" << false << false << false;
    QTest::newRow("case sensitive") << "cote"
                                    << "COTE" << true << true << false;
    QTest::newRow("apostrophes") << "l'ermite"
                                 << "L\u2019Ermite" << false << true << true;
    QTest::newRow("acute accent sign") << "d'or"
                                       << "d\u00B4Or" << false << true << true;
    // Ignoring accents leaves ì unmatched by i, and with accents kept, É does not fold to é, so
    // case folding reaches only A to Z.
    QTest::newRow("i grave keeps its accent") << "li"
                                              << "lì" << false << true << false;
    QTest::newRow("only A to Z fold case") << "émile"
                                           << "Émile" << false << false << false;
    QTest::newRow("substring of any cell") << "nuit"
                                           << "Côte de Nuits" << false << true << true;
}

void TestCellarFind::folding() {
    QFETCH(QString, search);
    QFETCH(QString, cell);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, ignoreAccents);
    QFETCH(bool, found);
    Cellar cellar;
    // The cell goes in the third column, so a match must be found in any cell, not just the first.
    cellar.Appellations().AppendRow({"x", "y", cell});
    const FindOptions options{caseSensitive, ignoreAccents};
    QCOMPARE(RowMatches(cellar.Appellations(), 0, search, options), found);
}

void TestCellarFind::findFromStart() {
    Cellar cellar;
    for (const char *name : {"Chablis", "Pomerol", "Chablis Grand Cru", "Volnay"})
        cellar.Appellations().AppendRow({name});
    // Default options are expected to find "Chablis" from "chablis", so they compare without case.
    const FindOptions options;
    // The search starts at the given row itself and moves forward: from 1 it skips Pomerol to
    // reach row 2, and from 3 only Volnay is left, so -1 shows there is no wrap-around.
    QCOMPARE(FindRow(cellar.Appellations(), 0, "chablis", options), 0);
    QCOMPARE(FindRow(cellar.Appellations(), 1, "chablis", options), 2);
    QCOMPARE(FindRow(cellar.Appellations(), 3, "chablis", options), -1);
}

void TestCellarFind::customFind() {
    Cellar cellar;
    cellar.Appellations().AppendRow({"a"});
    cellar.Appellations().AppendRow({"b"});
    // For row 0 the callback sets handled and returns false, so row 0 does not match. For row 1
    // handled is false, and the empty search is expected to match by the ordinary test.
    const CustomFind onlySecond = [](int row, const QString &, bool &handled) {
        handled = row == 0;
        return false;
    };
    QCOMPARE(FindRow(cellar.Appellations(), 0, "", FindOptions(), onlySecond), 1);
}

void TestCellarFind::wineColours_data() {
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("drinkBy");
    QTest::addColumn<int>("colour");
    // The year 2026 passed in wineColours is the current year for these rows.
    QTest::newRow("none left") << "0"
                               << "2020" << int(WineRowColour::Disabled);
    QTest::newRow("this year") << "3"
                               << "2026" << int(WineRowColour::Highlight);
    QTest::newRow("past year") << "3"
                               << "2001" << int(WineRowColour::Highlight);
    QTest::newRow("later year") << "3"
                                << "2030" << int(WineRowColour::Normal);
    QTest::newRow("empty") << "3"
                           << "" << int(WineRowColour::Black);
    QTest::newRow("not a year") << "3"
                                << "soon" << int(WineRowColour::Black);
    // An overlong number still counts as a later year, while empty or non-numeric text gives
    // Black.
    QTest::newRow("huge year") << "3"
                               << "99999999999999999999" << int(WineRowColour::Normal);
    // "00" is not read as no wines left: with a past year it is expected to give Highlight, not
    // Disabled.
    QTest::newRow("quantity 00") << "00"
                                 << "2001" << int(WineRowColour::Highlight);
}

void TestCellarFind::wineColours() {
    QFETCH(QString, quantity);
    QFETCH(QString, drinkBy);
    QFETCH(int, colour);
    QCOMPARE(int(WineRowColourFor(quantity, drinkBy, 2026)), colour);
}

QTEST_GUILESS_MAIN(TestCellarFind)
#include "test_cellar_find.moc"
