/*
 * Runs a two-list chooser: m_available holds the unchosen varieties in collator order, and
 * m_selected holds the chosen ones in the user's order. Each move takes an entry out of one list
 * and adds its text to the other. Arrow buttons, double-clicks, Enter and drops all end in
 * RightSpeedButtonClick or LeftSpeedButtonClick, except a drag inside the selected list, which
 * reorders it. Drag and drop is handled entirely in the event filter on both viewports. The filter
 * uses the press position remembered by SelectedGrapeVarietiesListBoxMouseDown to find the dragged
 * row. The caller fills both lists and reads them back with AvailableItems and SelectedItems.
 */
#include "pickers/GrapeVarietiesPicker.h"

#include "cellar/CellComparison.h"
#include "desktop/WindowRoutines.h"

#include <QCollator>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Collects the entries' texts from top to bottom; an empty list gives an empty result.
QStringList ListTexts(const QListWidget *list) {
    QStringList texts;
    texts.reserve(list->count());
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

// Leaves a list without a current entry, as after the entry it had was moved away.
void ClearCurrent(QListWidget *list) {
    // Both are cleared because the move buttons act on currentRow; this way they have nothing to
    // act on until the user picks again.
    list->clearSelection();
    list->setCurrentRow(-1);
}

QListWidget *NewList(const QString &name, QWidget *parent) {
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setDragEnabled(true);
    list->setAcceptDrops(true);
    // Drops arrive at the viewport, which is where the picker's event filter watches for them.
    list->viewport()->setAcceptDrops(true);
    list->setDragDropMode(QAbstractItemView::DragDrop);
    // A drop copies as far as Qt knows: the picker moves the entries itself, and a "move" answer
    // would make the source list delete its selection a second time.
    list->setDefaultDropAction(Qt::CopyAction);
    list->setMinimumSize(180, 240);
    return list;
}

QToolButton *NewArrowButton(const QString &name, QStyle::StandardPixmap arrow, const QString &hint,
                            QWidget *parent) {
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(arrow));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    // Clicking the button leaves the focus in the list.
    button->setFocusPolicy(Qt::TabFocus);
    button->setToolTip(hint);
    // The button shows only an icon, so the hint doubles as its accessible name.
    button->setAccessibleName(hint);
    button->setFixedSize(28, 28);
    return button;
}

} // namespace

GrapeVarietiesPicker::GrapeVarietiesPicker(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("GrapeVarietiesPicker"));
    setWindowTitle(tr("Grape Varieties Picker"));

    m_available = NewList(QStringLiteral("AvailableGrapeVarietiesListBox"), this);
    m_selected = NewList(QStringLiteral("SelectedGrapeVarietiesListBox"), this);
    auto *availableLabel = new QLabel(tr("&Available Grape Varieties :"), this);
    availableLabel->setBuddy(m_available);
    auto *selectedLabel = new QLabel(tr("&Selected Grape Varieties :"), this);
    selectedLabel->setBuddy(m_selected);

    m_left = NewArrowButton(QStringLiteral("LeftSpeedButton"), QStyle::SP_ArrowLeft,
                            tr("Move to Available Grape Varieties"), this);
    m_right = NewArrowButton(QStringLiteral("RightSpeedButton"), QStyle::SP_ArrowRight,
                             tr("Move to Selected Grape Varieties"), this);

    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_cancel->setAutoDefault(false);

    auto *arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(m_left);
    arrows->addWidget(m_right);
    arrows->addStretch();

    auto *lists = new QGridLayout;
    lists->addWidget(availableLabel, 0, 0);
    lists->addWidget(m_available, 1, 0);
    lists->addLayout(arrows, 1, 1);
    lists->addWidget(selectedLabel, 0, 2);
    lists->addWidget(m_selected, 1, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(lists);
    layout->addLayout(buttons);

    // Each list is next to the button that moves its entries away: Tab from the available list
    // reaches Move right, Shift+Tab from the selected list Move left.
    setTabOrder(m_available, m_right);
    setTabOrder(m_right, m_left);
    setTabOrder(m_left, m_selected);
    setTabOrder(m_selected, m_ok);
    setTabOrder(m_ok, m_cancel);

    // Mouse and drag events reach the viewports and key events reach the widgets themselves; the
    // filter tells them apart by watched.
    m_available->viewport()->installEventFilter(this);
    m_selected->viewport()->installEventFilter(this);
    for (QWidget *widget :
         std::initializer_list<QWidget *>{m_available, m_selected, m_left, m_right})
        widget->installEventFilter(this);

    connect(m_right, &QToolButton::clicked, this, &GrapeVarietiesPicker::RightSpeedButtonClick);
    connect(m_left, &QToolButton::clicked, this, &GrapeVarietiesPicker::LeftSpeedButtonClick);
    // A double-click moves the entry as the matching arrow button would, acting on the list's
    // current row.
    connect(m_available, &QListWidget::itemDoubleClicked, this,
            &GrapeVarietiesPicker::RightSpeedButtonClick);
    connect(m_selected, &QListWidget::itemDoubleClicked, this,
            &GrapeVarietiesPicker::LeftSpeedButtonClick);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    SetDefaultFont(this, 0);
}

void GrapeVarietiesPicker::SetAvailableItems(const QStringList &items) {
    QStringList sorted = items;
    // Equal-comparing entries keep their input order because the sort is stable.
    const QCollator collator = DefaultCellCollator();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const QString &a, const QString &b) { return collator(a, b); });
    m_available->clear();
    // No entry is checked against the selected list.
    m_available->addItems(sorted);
}

void GrapeVarietiesPicker::SetSelectedItems(const QStringList &items) {
    m_selected->clear();
    // Added as given, with no sorting and no duplicate check.
    m_selected->addItems(items);
}

QStringList GrapeVarietiesPicker::AvailableItems() const {
    return ListTexts(m_available);
}

QStringList GrapeVarietiesPicker::SelectedItems() const {
    return ListTexts(m_selected);
}

void GrapeVarietiesPicker::InsertAvailable(const QString &text) {
    const QCollator collator = DefaultCellCollator();
    int row = 0;
    // Stops at the first entry that sorts after text, so text goes after any equal entries. With
    // Merlot and Syrah listed, Pinot passes Merlot, stops at row 1 and lands between them.
    while (row < m_available->count() &&
           collator.compare(m_available->item(row)->text(), text) <= 0)
        ++row;
    m_available->insertItem(row, text);
}

void GrapeVarietiesPicker::RightSpeedButtonClick() {
    const int row = m_available->currentRow();
    if (row < 0)
        return;
    // takeItem removes the entry and hands it over; a fresh item with its text goes to the other
    // list, and the taken one is deleted.
    QListWidgetItem *item = m_available->takeItem(row);
    m_selected->addItem(item->text());
    delete item;
    ClearCurrent(m_available);
}

void GrapeVarietiesPicker::LeftSpeedButtonClick() {
    const int row = m_selected->currentRow();
    if (row < 0)
        return;
    QListWidgetItem *item = m_selected->takeItem(row);
    // Back among the available entries, it goes to its sorted place, not to the end.
    InsertAvailable(item->text());
    delete item;
    ClearCurrent(m_selected);
}

void GrapeVarietiesPicker::AvailableGrapeVarietiesListBoxDragDrop(PickerList source) {
    // The drag's origin is not used: from either list, the selected list's current entry is moved,
    // and nothing happens when it has none.
    Q_UNUSED(source);
    LeftSpeedButtonClick();
}

void GrapeVarietiesPicker::SelectedGrapeVarietiesListBoxDragDrop(PickerList source, int pressRow,
                                                                 int dropRow) {
    // An entry dragged from the available list is that list's current entry, so the ordinary move
    // applies.
    if (source == PickerList::Available) {
        RightSpeedButtonClick();
        return;
    }
    const int count = m_selected->count();
    // A press off any entry, or a drop on the pressed entry itself, changes nothing.
    if (pressRow < 0 || pressRow >= count || pressRow == dropRow)
        return;
    QListWidgetItem *item = m_selected->takeItem(pressRow);
    // The entry takes the index the drop target had before the move; below the last: the end.
    const int target = (dropRow < 0 || dropRow >= count) ? m_selected->count() : dropRow;
    m_selected->insertItem(target, item);
    // The moved entry stays current, so an arrow button or Enter acts on it next.
    m_selected->setCurrentItem(item);
}

void GrapeVarietiesPicker::SelectedGrapeVarietiesListBoxMouseDown(const QPoint &position) {
    // Kept as a point rather than a row, because the row is looked up only when the drop comes.
    m_selectedPressPosition = position;
}

bool GrapeVarietiesPicker::HandleDragEvent(QListWidget *target, QEvent *event) {
    auto *drop = static_cast<QDropEvent *>(event);
    QObject *origin = drop->source();
    // Drags from outside the two lists are refused, and the event is still consumed, so the list
    // adds nothing.
    if (origin != m_available && origin != m_selected) {
        drop->ignore();
        return true;
    }
    // Enter and move events are accepted too, so the pointer shows that a drop is allowed; only
    // Drop goes on to change the lists.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (event->type() != QEvent::Drop)
        return true;
    const PickerList source = origin == m_available ? PickerList::Available : PickerList::Selected;
    if (target == m_available) {
        AvailableGrapeVarietiesListBoxDragDrop(source);
    } else {
        // Both rows come from points, the remembered press and the drop; either is -1 when its
        // point is not over an entry.
        const int pressRow = m_selected->indexAt(m_selectedPressPosition).row();
        const int dropRow = m_selected->indexAt(drop->position().toPoint()).row();
        SelectedGrapeVarietiesListBoxDragDrop(source, pressRow, dropRow);
    }
    // Returning true keeps the list's own drop handling from also inserting the entry.
    return true;
}

bool GrapeVarietiesPicker::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves what the focus is on, as a double-click or a click would; it is OK
            // (closing the picker) only where there is nothing to move.
            if (watched == m_right || watched == m_left) {
                // Returning true here keeps the dialog from treating Enter as a press of its
                // default OK button.
                static_cast<QToolButton *>(watched)->click();
                return true;
            }
            if (watched == m_available && !m_available->selectedItems().isEmpty()) {
                RightSpeedButtonClick();
                return true;
            }
            if (watched == m_selected && !m_selected->selectedItems().isEmpty()) {
                LeftSpeedButtonClick();
                return true;
            }
        }
    }
    // Only viewport events reach the drag handling; key events on the lists fall through with list
    // null.
    QListWidget *list = watched == m_available->viewport()  ? m_available
                        : watched == m_selected->viewport() ? m_selected
                                                            : nullptr;
    if (list) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return HandleDragEvent(list, event);
        case QEvent::MouseButtonPress:
            // Only the selected list reorders, so only its presses are remembered.
            if (list == m_selected)
                SelectedGrapeVarietiesListBoxMouseDown(
                    static_cast<QMouseEvent *>(event)->position().toPoint());
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void GrapeVarietiesPicker::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Focus starts on the available list, the first stop in the tab order.
    m_available->setFocus();
}
