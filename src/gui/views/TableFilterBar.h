#pragma once

#include <QWidget>

class QAction;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class TQelListView;

// The quick filter above a table: typing narrows the view to the rows with a cell that contains
// the text (accents and case folded as Find folds them), Escape clears it, Enter or Down goes to
// the rows. Beside it, how many rows are shown while a filter hides some. The counts of the
// status bar stay those of the whole tables.
class TableFilterBar : public QWidget {
    Q_OBJECT
public:
    // suffix ends the names of the controls: "FilterEdit1" above "QelListView1".
    TableFilterBar(TQelListView &view, const QString &suffix, QWidget *parent = nullptr);

    QLineEdit *Edit() const { return m_edit; }
    // Adds a tool button for an action that belongs with the filter (Ready to Drink).
    void AddAction(QAction *action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FollowView();
    void GoToRows();

    TQelListView &m_view;
    QHBoxLayout *m_layout;
    QLineEdit *m_edit;
    QLabel *m_count;
};
