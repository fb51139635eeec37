/*
 * Checks that the appellation table becomes a tree of countries, regions, optional subregions and
 * appellations. It also checks how a node is preselected from a country and an appellation name,
 * and in what order FindTreeNodeByText searches. Fill loads rows into a Cellar, and
 * BuildAppellationTree turns them into a tree plus a preselected index. Dump and PathOf render
 * trees and paths as text so that whole structures can be compared in one QCOMPARE.
 */
#include "cellar/AppellationTree.h"
#include "cellar/Cellar.h"

#include <QTest>

#include <functional>

namespace {

// The member order matches the column order Fill passes to AppendRow: name, region, country.
struct AppellationRow {
    QString name, region, country;
};

void Fill(Cellar &cellar, const QList<AppellationRow> &rows) {
    for (const AppellationRow &row : rows)
        cellar.Appellations().AppendRow({row.name, row.region, row.country});
}

// One line per node in display order, indented by depth; appellation nodes end with "*".
QString Dump(const AppellationTree &tree) {
    QStringList lines;
    // A std::function is used so the lambda can call itself for each child; a plain lambda cannot
    // name itself.
    const std::function<void(int, int)> visit = [&](int node, int depth) {
        const AppellationTreeNode &data = tree.Node(node);
        lines.append(QString(depth, QLatin1Char(' ')) + data.text +
                     (data.IsAppellation() ? QStringLiteral("*") : QString()));
        for (int child : data.children)
            visit(child, depth + 1);
    };
    for (int node : tree.TopLevelNodes())
        visit(node, 0);
    return lines.join(QLatin1Char('\n'));
}

// A node of -1 (nothing preselected) gives an empty path, which the "not found" rows expect.
// Ancestors come root first and exclude the node itself, so the path reads from country down.
QString PathOf(const AppellationTree &tree, int node) {
    if (node < 0)
        return QString();
    QStringList parts;
    for (int ancestor : tree.Ancestors(node))
        parts.append(tree.Node(ancestor).text);
    parts.append(tree.Node(node).text);
    return parts.join(QLatin1Char('/'));
}

// The rows cover a region with a subregion ("Bourgogne/Chablisien"), a region written with a
// trailing slash ("Bordeaux/"), and an appellation listed twice.
const QList<AppellationRow> kRows = {
    {QStringLiteral("Chablis"), QStringLiteral("Bourgogne/Chablisien"), QStringLiteral("France")},
    {QStringLiteral("Barolo"), QStringLiteral("Piemonte"), QStringLiteral("Italy")},
    {QStringLiteral("Pommard"), QStringLiteral("Bourgogne"), QStringLiteral("France")},
    {QStringLiteral("Margaux"), QStringLiteral("Bordeaux/"), QStringLiteral("France")},
    {QStringLiteral("Chablis"), QStringLiteral("Bourgogne/Chablisien"), QStringLiteral("France")},
};

} // namespace

class TestAppellationTree : public QObject {
    Q_OBJECT
private slots:
    void BuildsCountriesRegionsSubregions();
    void NamesSharedAcrossLevelsStayApart();
    void Preselection_data();
    void Preselection();
    void FindTreeNodeByTextVisitsInDisplayOrder();
};

void TestAppellationTree::BuildsCountriesRegionsSubregions() {
    Cellar cellar;
    Fill(cellar, kRows);
    // Empty country and appellation strings request no preselection.
    const AppellationTreeBuild build = BuildAppellationTree(cellar.Appellations(), {}, {});
    // "A/B" gives region and subregion, "A/" is the region alone, and a repeated appellation
    // gets a node of its own.
    QCOMPARE(Dump(build.tree), QStringLiteral("France\n"
                                              " Bourgogne\n"
                                              "  Chablisien\n"
                                              "   Chablis*\n"
                                              "   Chablis*\n"
                                              "  Pommard*\n"
                                              " Bordeaux\n"
                                              "  Margaux*\n"
                                              "Italy\n"
                                              " Piemonte\n"
                                              "  Barolo*"));
    QCOMPARE(build.preselected, -1);
    // Every appellation node uses image 2 for both states. Every group node uses image 0, and
    // image 1 when selected.
    for (int node = 0; node < build.tree.NodeCount(); ++node) {
        const AppellationTreeNode &data = build.tree.Node(node);
        QCOMPARE(data.selectedIndex, data.IsAppellation() ? 2 : 1);
        QCOMPARE(data.imageIndex, data.IsAppellation() ? 2 : 0);
    }
}

void TestAppellationTree::NamesSharedAcrossLevelsStayApart() {
    // A country is only looked for among countries, a subregion only among group nodes: the
    // US region "Georgia" does not swallow the country's appellations, nor does the appellation
    // "Medoc" become the parent of the subregion's.
    Cellar cellar;
    Fill(cellar, {{QStringLiteral("Atlanta"), QStringLiteral("Georgia"), QStringLiteral("USA")},
                  {QStringLiteral("Kakheti"), QStringLiteral("East"), QStringLiteral("Georgia")},
                  {QStringLiteral("Medoc"), QStringLiteral("Bordeaux"), QStringLiteral("France")},
                  {QStringLiteral("Pauillac"), QStringLiteral("Bordeaux/Medoc"),
                   QStringLiteral("France")}});
    const AppellationTreeBuild build = BuildAppellationTree(cellar.Appellations(), {}, {});
    QCOMPARE(Dump(build.tree), QStringLiteral("USA\n"
                                              " Georgia\n"
                                              "  Atlanta*\n"
                                              "Georgia\n"
                                              " East\n"
                                              "  Kakheti*\n"
                                              "France\n"
                                              " Bordeaux\n"
                                              "  Medoc*\n"
                                              "  Medoc\n"
                                              "   Pauillac*"));
}

// Node numbers count in creation order, not display order. The rows make France 0, Bourgogne 1,
// Chablisien 2, Chablis 3, Italy 4, Piemonte 5, Barolo 6, Pommard 7, Bordeaux 8, Margaux 9 and the
// second Chablis 10.
void TestAppellationTree::Preselection_data() {
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("appellation");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("node");

    QTest::newRow("country only") << "Italy"
                                  << ""
                                  << "Italy" << 4;
    QTest::newRow("appellation") << "France"
                                 << "Pommard"
                                 << "France/Bourgogne/Pommard" << 7;
    // A matching appellation wins even when the country names a different, earlier node.
    QTest::newRow("appellation beats an earlier country") << "Italy"
                                                          << "Pommard"
                                                          << "France/Bourgogne/Pommard" << 7;
    QTest::newRow("last of two equal names") << ""
                                             << "Chablis"
                                             << "France/Bourgogne/Chablisien/Chablis" << 10;
    // Country names are compared case-sensitively, so "italy" finds nothing.
    QTest::newRow("country is exact") << "italy"
                                      << ""
                                      << "" << -1;
    QTest::newRow("nothing found") << "Spain"
                                   << "Rioja"
                                   << "" << -1;
}

void TestAppellationTree::Preselection() {
    QFETCH(QString, country);
    QFETCH(QString, appellation);
    QFETCH(QString, path);
    QFETCH(int, node);
    Cellar cellar;
    Fill(cellar, kRows);
    const AppellationTreeBuild build =
        BuildAppellationTree(cellar.Appellations(), country, appellation);
    QCOMPARE(PathOf(build.tree, build.preselected), path);
    QCOMPARE(build.preselected, node);
}

// Nodes are added out of display order so that the search order can be told apart from the
// insertion order.
void TestAppellationTree::FindTreeNodeByTextVisitsInDisplayOrder() {
    AppellationTree tree;
    // An empty tree gives -1.
    QCOMPARE(tree.FindTreeNodeByText(QStringLiteral("x")), -1);
    const int a = tree.AddNode(-1, QStringLiteral("A"), false);
    const int b = tree.AddNode(-1, QStringLiteral("B"), false);
    const int underB = tree.AddNode(b, QStringLiteral("x"), true);
    const int middle = tree.AddNode(a, QStringLiteral("m"), false);
    const int underA = tree.AddNode(middle, QStringLiteral("x"), true);
    Q_UNUSED(underB);

    // A's grandchild comes before B's child in display order, though it was added later.
    QCOMPARE(tree.FindTreeNodeByText(QStringLiteral("x")), underA);
    // The text search is case-sensitive.
    QCOMPARE(tree.FindTreeNodeByText(QStringLiteral("X")), -1);
    QCOMPARE(tree.FindTreeNodeByText(QStringLiteral("B")), b);
    // With a parent only its direct children count.
    QCOMPARE(tree.FindTreeNodeByText(QStringLiteral("x"), b), underB);
    QCOMPARE(tree.FindTreeNodeByText(QStringLiteral("x"), a), -1);
    QCOMPARE(tree.FindTreeNodeByText(QStringLiteral("m"), a), middle);
    // Ancestors lists the chain from the top-level node down and leaves out the node itself.
    QCOMPARE(tree.Ancestors(underA), (QList<int>{a, middle}));
}

QTEST_GUILESS_MAIN(TestAppellationTree)
#include "test_appellation_tree.moc"
