/*
 * Keeps a header view's column order, widths and visibility as a ColumnLayout, loads and saves it
 * through the settings store, and offers a header menu to show or hide columns. Widths are kept in
 * m_widths because a hidden section has no usable size; Layout reads the header plus m_widths, and
 * Apply writes a layout back, the defaults first at construction.
 */
#include "views/ListViewColumns.h"

#include "settings/TQelRegistryEnhanced.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QHeaderView>
#include <QMenu>

ListViewColumns::ListViewColumns(QHeaderView &header, const QList<int> &defaultWidths)
    : QObject(&header), m_header(header), m_defaults(DefaultColumnLayout(defaultWidths)),
      m_widths(defaultWidths) {
    m_header.setSectionsMovable(true);
    m_header.setFirstSectionMovable(true); // a tree view keeps it in place by default
    // Widths stay as the user set them; the last column does not stretch to the window.
    m_header.setStretchLastSection(false);
    m_header.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_header, &QHeaderView::customContextMenuRequested, this,
            &ListViewColumns::ShowHeaderMenu);
    // Zero widths are ignored, so a hidden column keeps the last width it had while visible.
    connect(&m_header, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (width > 0 && column >= 0 && column < m_widths.size())
            m_widths[column] = width;
    });
    Apply(m_defaults);
}

ColumnLayout ListViewColumns::Layout() const {
    ColumnLayout layout;
    layout.widths = m_widths;
    // order holds the logical column at each visual place, left to right.
    for (int place = 0; place < m_widths.size(); ++place)
        layout.order.append(m_header.logicalIndex(place));
    for (int column = 0; column < m_widths.size(); ++column)
        layout.shown.append(!m_header.isSectionHidden(column));
    return layout;
}

void ListViewColumns::Apply(const ColumnLayout &layout) {
    // A layout with another column count, or a header with too few sections, is ignored and the
    // view stays as it is.
    if (layout.ColumnCount() != m_defaults.ColumnCount() || m_header.count() < layout.ColumnCount())
        return;
    // Each step moves the wanted column into its place; places to the left are already settled and
    // are not touched. For order 2, 0, 1 column 2 goes to place 0, then column 0 to place 1.
    for (int place = 0; place < layout.order.size(); ++place)
        m_header.moveSection(m_header.visualIndex(layout.order[place]), place);
    for (int column = 0; column < layout.ColumnCount(); ++column) {
        m_widths[column] = layout.widths[column];
        // Unhiding before resizing makes the width stick even for a column that ends up hidden.
        m_header.setSectionHidden(column, false);
        m_header.resizeSection(column, layout.widths[column]);
        m_header.setSectionHidden(column, !layout.shown[column]);
    }
}

void ListViewColumns::Restore(TQelRegistryEnhanced &settings, const QString &name) {
    Apply(LoadColumnLayout(settings, name, m_defaults));
}

void ListViewColumns::Store(TQelRegistryEnhanced &settings, const QString &name) const {
    SaveColumnLayout(settings, name, Layout());
}

void ListViewColumns::ShowHeaderMenu(const QPoint &at) {
    // A menu still open from an earlier request is deleted later, so at most one remains.
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(&m_header);
    m_menu->setObjectName(QStringLiteral("ColumnsPopupMenu"));
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    const ColumnLayout layout = Layout();
    const bool lastShown = layout.ShownColumns().size() == 1;
    for (const int column : layout.order) {
        const QString caption =
            m_header.model() ? m_header.model()->headerData(column, Qt::Horizontal).toString()
                             : QString();
        QAction *action = m_menu->addAction(caption);
        action->setCheckable(true);
        action->setChecked(layout.shown[column]);
        // The one column left shown cannot go: a view without columns could not get them back.
        action->setEnabled(!(lastShown && layout.shown[column]));
        connect(action, &QAction::toggled, this,
                [this, column](bool shown) { SetColumnShown(column, shown); });
    }
    if (m_resetAction) {
        m_menu->addSeparator();
        m_menu->addAction(m_resetAction);
    }
    m_menu->popup(m_header.viewport()->mapToGlobal(at));
}

void ListViewColumns::SetColumnShown(int column, bool shown) {
    if (!shown && Layout().ShownColumns().size() <= 1)
        return;
    m_header.setSectionHidden(column, !shown);
    // A column shown again with no width gets its remembered width, or its default when none is
    // remembered.
    if (shown && m_header.sectionSize(column) <= 0)
        m_header.resizeSection(column, m_widths.value(column, m_defaults.widths.value(column)));
}
