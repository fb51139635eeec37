#pragma once

#include <QHash>
#include <QList>
#include <QString>

class CellarTable;

// One node of the appellation tree: a country, region or subregion groups appellations; an
// appellation node is a leaf. The image numbers are those the picker draws.
struct AppellationTreeNode {
    QString text;
    int parent = -1;
    QList<int> children;
    int imageIndex = 0;
    int selectedIndex = 1;

    // The tree's own rule: an appellation node is one whose selected image is the leaf image.
    bool IsAppellation() const;
};

// The countries, regions, subregions and appellations of the Appellations table as plain data,
// so that it can be built and searched without a window. Nodes are numbered in the order they
// were added; -1 stands for "no node" (and for the invisible root when used as a parent).
class AppellationTree {
public:
    static constexpr int kGroupImage = 0;
    static constexpr int kSelectedGroupImage = 1;
    static constexpr int kAppellationImage = 2;

    bool IsEmpty() const { return m_nodes.isEmpty(); }
    int NodeCount() const { return int(m_nodes.size()); }
    const AppellationTreeNode &Node(int node) const { return m_nodes[node]; }
    const QList<int> &TopLevelNodes() const { return m_topLevel; }
    // The children of a node, or the top-level nodes for -1.
    const QList<int> &Children(int parent) const;

    void Clear();
    // Adds a node as the last child of parent (-1: at the end of the top level).
    int AddNode(int parent, const QString &text, bool appellation);

    // Without a parent (-1): the first node in display order (a node, its children, then its
    // next sibling) whose text equals text exactly. With a parent: the first of its direct
    // children. -1 when nothing matches.
    int FindTreeNodeByText(const QString &text, int parent = -1) const;

    // The ancestors of a node, the top-level one first.
    QList<int> Ancestors(int node) const;

private:
    QList<AppellationTreeNode> m_nodes;
    QList<int> m_topLevel;
};

struct AppellationTreeBuild {
    AppellationTree tree;
    int preselected = -1; // the node to select when the picker opens, or -1
};

// Builds the tree from the Appellations table, row by row in table order: country, then the
// region (the Region before its first "/"), then the subregion (the rest, when not empty), then
// the appellation, which is added even when its name is already there. Countries are matched
// among the top-level nodes and regions among group nodes only, so that a region or appellation
// that happens to share a country's or region's name never receives another row's appellations.
// The preselected node is the last appellation named appellationText, else the first country
// equal to countryText.
AppellationTreeBuild BuildAppellationTree(const CellarTable &appellations,
                                          const QString &countryText,
                                          const QString &appellationText);
