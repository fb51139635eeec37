/*
 * Keeps the appellation tree as a flat list of nodes linked by index, and builds it from the
 * Appellations table. AddNode appends a node and links it under its parent, so a parent must exist
 * before its children. BuildAppellationTree fills a fresh tree one row at a time, reusing group
 * nodes through hash maps and choosing the preselected node as it goes.
 */
#include "AppellationTree.h"

#include "CellarColumn.h"
#include "CellarTable.h"

#include <utility>

bool AppellationTreeNode::IsAppellation() const {
    return selectedIndex == AppellationTree::kAppellationImage;
}

const QList<int> &AppellationTree::Children(int parent) const {
    return parent < 0 ? m_topLevel : m_nodes[parent].children;
}

void AppellationTree::Clear() {
    m_nodes.clear();
    m_topLevel.clear();
}

int AppellationTree::AddNode(int parent, const QString &text, bool appellation) {
    AppellationTreeNode node;
    node.text = text;
    node.parent = parent;
    node.imageIndex = appellation ? kAppellationImage : kGroupImage;
    node.selectedIndex = appellation ? kAppellationImage : kSelectedGroupImage;
    // The new node's number is the list size before appending, so the first node is 0.
    const int index = int(m_nodes.size());
    m_nodes.append(std::move(node));
    if (parent < 0)
        m_topLevel.append(index);
    else
        m_nodes[parent].children.append(index);
    return index;
}

int AppellationTree::FindTreeNodeByText(const QString &text, int parent) const {
    if (m_nodes.isEmpty())
        return -1;
    if (parent >= 0) {
        for (int child : m_nodes[parent].children) {
            if (m_nodes[child].text == text)
                return child;
        }
        return -1;
    }
    // Depth first in display order, with an explicit stack so that depth never matters.
    QList<int> stack(m_topLevel.crbegin(), m_topLevel.crend());
    while (!stack.isEmpty()) {
        const int node = stack.takeLast();
        if (m_nodes[node].text == text)
            return node;
        const QList<int> &children = m_nodes[node].children;
        for (auto it = children.crbegin(); it != children.crend(); ++it)
            stack.append(*it);
    }
    return -1;
}

QList<int> AppellationTree::Ancestors(int node) const {
    QList<int> ancestors;
    // Prepending while climbing puts the top-level ancestor first. A top-level node gives an empty
    // list.
    for (int parent = m_nodes[node].parent; parent >= 0; parent = m_nodes[parent].parent)
        ancestors.prepend(parent);
    return ancestors;
}

AppellationTreeBuild BuildAppellationTree(const CellarTable &appellations,
                                          const QString &countryText,
                                          const QString &appellationText) {
    AppellationTreeBuild build;
    AppellationTree &tree = build.tree;
    // First group node by parent and text; appellation leaves are never looked up.
    QHash<QString, int> countries;
    // Keyed by parent as well as text, so a region name shared by two countries yields two nodes,
    // and a subregion never merges with a region.
    QHash<std::pair<int, QString>, int> groups;
    const auto groupChild = [&](int parent, const QString &text) {
        const auto key = std::make_pair(parent, text);
        const auto found = groups.constFind(key);
        if (found != groups.constEnd())
            return *found;
        const int node = tree.AddNode(parent, text, false);
        groups.insert(key, node);
        return node;
    };

    for (int row = 0; row < appellations.RowCount(); ++row) {
        const QString &name = appellations.Cell(row, AppellationColumn::Appellation);
        const QString &region = appellations.Cell(row, AppellationColumn::Region);
        const QString &country = appellations.Cell(row, AppellationColumn::Country);

        int countryNode = countries.value(country, -1);
        if (countryNode < 0) {
            countryNode = tree.AddNode(-1, country, false);
            countries.insert(country, countryNode);
        }
        // Only the first matching country counts, and only while no appellation has been
        // preselected.
        if (country == countryText && build.preselected < 0)
            build.preselected = countryNode;

        const qsizetype slash = region.indexOf(QLatin1Char('/'));
        int parent = groupChild(countryNode, slash < 0 ? region : region.left(slash));
        // For "A/B" the region is "A" and the subregion "B". For "A/" nothing follows the slash,
        // so the appellation goes straight under "A".
        if (slash >= 0 && slash + 1 < region.size())
            parent = groupChild(parent, region.mid(slash + 1));

        const int appellationNode = tree.AddNode(parent, name, true);
        // Overwrites any earlier choice, so the last matching appellation wins over any country.
        if (name == appellationText)
            build.preselected = appellationNode;
    }
    return build;
}
