/*
 * Links a line edit to a TQelListView's quick filter in both directions. Typing pushes the text
 * into the view, and FollowView pulls the view's filter text and shown-row count back whenever the
 * filter or the model's rows change. The key filter on the edit takes Escape, Enter and Down, so
 * the user can clear the filter or move to the rows without leaving the keyboard.
 */
#include "views/TableFilterBar.h"

#include "cellar/CellarTable.h"
#include "text/TextRoutines.h"
#include "views/CellarTableModel.h"
#include "views/TQelListView.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TableFilterBar::TableFilterBar(TQelListView &view, const QString &suffix, QWidget *parent)
    : QWidget(parent), m_view(view), m_layout(new QHBoxLayout(this)), m_edit(new QLineEdit(this)),
      m_count(new QLabel(this)) {
    setObjectName(QStringLiteral("FilterBar") + suffix);
    m_layout->setContentsMargins(4, 2, 4, 2);
    // With the edit as the label's buddy, the mnemonic marked by "&" puts the focus in the edit.
    auto *label = new QLabel(tr("F&ilter:"), this);
    label->setBuddy(m_edit);
    m_edit->setObjectName(QStringLiteral("FilterEdit") + suffix);
    m_edit->setPlaceholderText(tr("Type to show only the rows that contain the text"));
    m_edit->setClearButtonEnabled(true);
    // Lets eventFilter see the edit's key presses before the edit handles them.
    m_edit->installEventFilter(this);
    m_count->setObjectName(QStringLiteral("FilterCountLabel") + suffix);
    m_layout->addWidget(label);
    m_layout->addWidget(m_edit, 1);
    m_layout->addWidget(m_count);

    connect(m_edit, &QLineEdit::textChanged, &m_view, &TQelListView::SetFilterText);
    // Inserts, removals, resets and layout changes can all change the shown count, so each one
    // refreshes the bar.
    connect(&m_view, &TQelListView::FilterChanged, this, &TableFilterBar::FollowView);
    const QAbstractItemModel *model = m_view.model();
    connect(model, &QAbstractItemModel::modelReset, this, &TableFilterBar::FollowView);
    connect(model, &QAbstractItemModel::layoutChanged, this, &TableFilterBar::FollowView);
    connect(model, &QAbstractItemModel::rowsInserted, this, &TableFilterBar::FollowView);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TableFilterBar::FollowView);
    // Brings the edit and the count in line with the view's current state from the start.
    FollowView();
}

void TableFilterBar::AddAction(QAction *action) {
    auto *button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_layout->addWidget(button);
}

void TableFilterBar::FollowView() {
    // The view clears its filter itself to show a row it is asked to (Locate).
    if (m_edit->text() != m_view.FilterText())
        m_edit->setText(m_view.FilterText());
    // The count is shown only while rows are hidden, for example "12 of 340 shown, ready to
    // drink".
    m_count->setVisible(m_view.IsFiltered());
    if (m_view.IsFiltered())
        m_count->setText(
            tr("%1 of %2 shown")
                .arg(FormatCount(m_view.ShownRowCount()), FormatCount(m_view.Table().RowCount())) +
            (m_view.ReadyToDrinkOnly() ? tr(", ready to drink") : QString()));
}

void TableFilterBar::GoToRows() {
    m_view.setFocus();
    // Selects the first shown row only when nothing is selected, so an existing selection is kept;
    // on an empty view only the focus moves.
    if (m_view.ShownRowCount() > 0 && !m_view.selectionModel()->hasSelection())
        m_view.SelectRow(m_view.TableModel()->TableRow(0));
}

bool TableFilterBar::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A key held with any modifier except the keypad flag is left to the edit, so keypad Enter
        // still counts as plain Enter.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return QWidget::eventFilter(watched, event);
        switch (key->key()) {
        case Qt::Key_Escape:
            // A second Escape, on an empty filter, goes back to the rows.
            if (m_edit->text().isEmpty())
                m_view.setFocus();
            else
                m_edit->clear();
            // Consumed, so the edit never sees Escape.
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down:
            GoToRows();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
