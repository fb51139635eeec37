#pragma once

#include "cellar/AppellationTree.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The dialog in which an appellation is chosen from the tree of countries, regions, subregions
// and appellations. The tree stays between uses; its owner decides when to rebuild it.
class AppellationPicker : public QDialog {
    Q_OBJECT
public:
    // Item data roles holding the node's image numbers and its index in Tree().
    static constexpr int kImageIndexRole = Qt::UserRole + 1;
    static constexpr int kSelectedIndexRole = Qt::UserRole + 2;
    static constexpr int kNodeRole = Qt::UserRole + 3;

    explicit AppellationPicker(QWidget *parent = nullptr);

    // Replaces the tree's items, with the busy pointer shown and redrawing suspended.
    void SetTree(AppellationTree tree);
    const AppellationTree &Tree() const { return m_tree; }
    bool HasNodes() const { return !m_tree.IsEmpty(); }

    // Expands the node's ancestors and makes it the selected node; -1 leaves nothing selected.
    void SelectNode(int node);
    // The selected node, or -1.
    int SelectedNode() const;
    bool IsAppellationNode(int node) const;
    QTreeWidgetItem *Item(int node) const { return m_items.value(node); }

    // OK is enabled exactly when the selected node is an appellation; a click or a key in the
    // tree updates it, a selection made by the program does not.
    void AppellationTreeViewClick();
    // A double-click on an appellation closes the dialog as OK does.
    void AppellationTreeViewDblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    AppellationTree m_tree;
    QList<QTreeWidgetItem *> m_items;
    QTreeWidget *m_treeView;
    QPushButton *m_ok;
};
