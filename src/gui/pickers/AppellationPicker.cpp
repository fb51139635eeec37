/*
 * Shows an AppellationTree as a one-column tree of folder and file icons and lets the user pick
 * one appellation node. SetTree rebuilds the items and keeps m_items so that the item at index i
 * is node i, and each item stores i under kNodeRole. SelectNode, SelectedNode and
 * IsAppellationNode translate between node numbers and items through that list. OK starts disabled
 * and is re-evaluated only by AppellationTreeViewClick, which the event filter calls on mouse and
 * key releases. A double-click on an appellation accepts the dialog.
 */
#include "pickers/AppellationPicker.h"

#include "desktop/WindowRoutines.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

AppellationPicker::AppellationPicker(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AppellationPicker"));
    setWindowTitle(tr("Appellation Picker"));

    m_treeView = new QTreeWidget(this);
    m_treeView->setObjectName(QStringLiteral("AppellationTreeView"));
    m_treeView->setColumnCount(1);
    m_treeView->header()->hide();
    m_treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_treeView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_treeView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_treeView->setAllColumnsShowFocus(true);
    m_treeView->setIndentation(19);
    m_treeView->setUniformRowHeights(true);
    m_treeView->setMinimumSize(320, 400);
    auto *label = new QLabel(tr("&Appellation :"), this);
    label->setBuddy(m_treeView);

    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    // Nothing is selected yet, so there is no appellation to accept.
    m_ok->setEnabled(false);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    // SetFixedSize makes the dialog take its layout's size hint and keeps the user from resizing
    // it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label);
    layout->addWidget(m_treeView);
    layout->addLayout(buttons);

    // Clicks anywhere in the tree count, not only those on an item; keys that move the
    // selection count as clicks, so that the keyboard alone can choose.
    m_treeView->viewport()->installEventFilter(this);
    m_treeView->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    SetDefaultFont(this, 0);
}

void AppellationPicker::SetTree(AppellationTree tree) {
    // The function has no early return, so each call pops the cursor it pushes here.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_treeView->setUpdatesEnabled(false);
    // clear() deletes the old items, so the pointers in m_items are dropped straight after, before
    // anything can reach them.
    m_treeView->clear();
    m_items.clear();
    m_tree = std::move(tree);

    QStyle *style = m_treeView->style();
    QIcon groupIcon = style->standardIcon(QStyle::SP_DirClosedIcon);
    // The Selected mode gets the open-folder pixmap, so a selected group looks opened while the
    // others stay closed.
    groupIcon.addPixmap(style->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16), QIcon::Selected);
    const QIcon appellationIcon = style->standardIcon(QStyle::SP_FileIcon);

    m_items.reserve(m_tree.NodeCount());
    for (int node = 0; node < m_tree.NodeCount(); ++node) {
        const AppellationTreeNode &data = m_tree.Node(node);
        auto *item = new QTreeWidgetItem(QStringList{data.text});
        item->setIcon(0, data.IsAppellation() ? appellationIcon : groupIcon);
        item->setData(0, kImageIndexRole, data.imageIndex);
        item->setData(0, kSelectedIndexRole, data.selectedIndex);
        // The node's index is stored so that SelectedNode can map the selected item back to Tree()
        // without searching.
        item->setData(0, kNodeRole, node);
        m_items.append(item);
    }
    // Children are attached in bulk, parents before the tree, so the view inserts once.
    for (int node = 0; node < m_tree.NodeCount(); ++node) {
        const QList<int> &children = m_tree.Node(node).children;
        QList<QTreeWidgetItem *> childItems;
        childItems.reserve(children.size());
        for (int child : children)
            childItems.append(m_items[child]);
        // Child indices index m_items directly and must be below NodeCount; the same holds for
        // TopLevelNodes below.
        m_items[node]->addChildren(childItems);
    }
    QList<QTreeWidgetItem *> topItems;
    for (int node : m_tree.TopLevelNodes())
        topItems.append(m_items[node]);
    m_treeView->addTopLevelItems(topItems);

    m_treeView->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

void AppellationPicker::SelectNode(int node) {
    // Any number outside 0 to NodeCount minus 1, -1 included, leaves no current item and no
    // selection.
    if (node < 0 || node >= m_items.size()) {
        m_treeView->clearSelection();
        m_treeView->setCurrentItem(nullptr);
        return;
    }
    // Collapsed ancestors would hide the item, and scrollToItem could not bring it into view.
    for (int ancestor : m_tree.Ancestors(node))
        m_items[ancestor]->setExpanded(true);
    m_treeView->setCurrentItem(m_items[node]);
    m_treeView->scrollToItem(m_items[node]);
}

int AppellationPicker::SelectedNode() const {
    const QList<QTreeWidgetItem *> selected = m_treeView->selectedItems();
    // With single selection at most one item comes back.
    return selected.isEmpty() ? -1 : selected.first()->data(0, kNodeRole).toInt();
}

bool AppellationPicker::IsAppellationNode(int node) const {
    // Decides by the item's stored selected image number, not by the icon chosen in SetTree;
    // out-of-range numbers, -1 included, give false.
    return node >= 0 && node < m_items.size() &&
           m_items[node]->data(0, kSelectedIndexRole).toInt() == AppellationTree::kAppellationImage;
}

void AppellationPicker::AppellationTreeViewClick() {
    // Recomputes from the current selection, so landing on a group disables OK again.
    m_ok->setEnabled(IsAppellationNode(SelectedNode()));
}

void AppellationPicker::AppellationTreeViewDblClick() {
    // Any other double-click leaves the dialog open.
    if (IsAppellationNode(SelectedNode()))
        accept();
}

bool AppellationPicker::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_treeView->viewport()) {
        // The view moves its selection on the press, so both follow the node under the pointer.
        if (event->type() == QEvent::MouseButtonRelease)
            AppellationTreeViewClick();
        else if (event->type() == QEvent::MouseButtonDblClick)
            AppellationTreeViewDblClick();
    } else if (watched == m_treeView && event->type() == QEvent::KeyRelease) {
        // The key press has moved the selection by now.
        AppellationTreeViewClick();
    }
    // Events are only observed, never consumed, so the view still selects, expands and scrolls as
    // usual.
    return QDialog::eventFilter(watched, event);
}

void AppellationPicker::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // With the focus on the tree, the arrow keys choose at once, and key releases there then drive
    // OK.
    m_treeView->setFocus();
}
