#pragma once

#include "settings/CheckListContent.h"

#include <QListWidget>

// A list of items with check boxes, shown from and read back as plain check-list content. The
// content comes in the order it is to be shown (sorted already when the list sorts).
class CheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CheckListBox(QWidget *parent = nullptr);

    void SetContent(const CheckListContent &content);
    CheckListContent Content() const;

private:
    bool m_sorted = true;
};
