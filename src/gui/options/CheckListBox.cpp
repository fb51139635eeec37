/*
 * Shows check-list content as a list of checkable rows and reads it back. SetContent rebuilds
 * every row from the content, while Content returns the text and check state of each row in order.
 */
#include "options/CheckListBox.h"

#include <QStyledItemDelegate>

namespace {

// Rows at least 20 pixels high, so that the check boxes are easy to hit.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style's hint is kept unless it is under 20 pixels; e.g. a 16-pixel hint becomes 20 and a
    // 24-pixel hint stays 24.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(qMax(size.height(), 20));
        return size;
    }
};

} // namespace

CheckListBox::CheckListBox(QWidget *parent) : QListWidget(parent) {
    setItemDelegate(new RowDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void CheckListBox::SetContent(const CheckListContent &content) {
    m_sorted = content.sorted;
    // The current row is read before clear() drops it, so after a rebuild of the same or longer
    // content the same row is current again.
    const int current = currentRow();
    // Updates stay off while the rows are cleared and re-added, so the list repaints once at the
    // end.
    setUpdatesEnabled(false);
    clear();
    for (const CheckListContent::Item &entry : content.items) {
        auto *item = new QListWidgetItem(entry.text, this);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.checked ? Qt::Checked : Qt::Unchecked);
    }
    if (current >= 0 && current < count())
        setCurrentRow(current);
    setUpdatesEnabled(true);
}

CheckListContent CheckListBox::Content() const {
    CheckListContent content;
    // The sorted flag is only carried through from the last SetContent; the rows themselves are
    // never sorted here.
    content.sorted = m_sorted;
    content.items.reserve(count());
    for (int row = 0; row < count(); ++row) {
        const QListWidgetItem *entry = item(row);
        content.items.append({entry->text(), entry->checkState() == Qt::Checked});
    }
    return content;
}
