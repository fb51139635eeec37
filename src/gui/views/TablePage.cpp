/*
 * Stacks a TableFilterBar above its table view with no margins or spacing. The view takes all
 * spare height, and the page and its controls share the given suffix.
 */
#include "views/TablePage.h"

#include "views/TQelListView.h"
#include "views/TableFilterBar.h"

#include <QLineEdit>
#include <QVBoxLayout>

TablePage::TablePage(TQelListView *view, const QString &suffix, QWidget *parent)
    : QWidget(parent), m_view(view), m_filterBar(new TableFilterBar(*view, suffix, this)) {
    setObjectName(QStringLiteral("TabSheet") + suffix);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filterBar);
    // A stretch of 1 gives all extra height to the view, not the bar.
    layout->addWidget(view, 1);
    // Tab from the filter goes to its table.
    setTabOrder(m_filterBar->Edit(), view);
}
