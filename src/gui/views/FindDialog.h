#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The search box of a table: a text and a "Find Next" button; it does not block the window.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget *parent = nullptr);

    QString Text() const;
    void SetText(const QString &text);

signals:
    void FindNextRequested();

private:
    QLineEdit *m_text;
    QPushButton *m_findNext;
};
