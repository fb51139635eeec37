#pragma once

#include <QWidget>

class TableFilterBar;
class TQelListView;

// One page of the main window: a table with its quick filter above it.
class TablePage : public QWidget {
    Q_OBJECT
public:
    // suffix ends the names of the page's controls, as the view's own name does.
    TablePage(TQelListView *view, const QString &suffix, QWidget *parent = nullptr);

    TQelListView *View() const { return m_view; }
    TableFilterBar *FilterBar() const { return m_filterBar; }

private:
    TQelListView *m_view;
    TableFilterBar *m_filterBar;
};
