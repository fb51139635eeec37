#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

// A list of lines edited as plain text, one entry per line. The dialog neither checks nor
// changes the lines: the caller sets the title and the lines, and reads them back after OK.
class StringListEditor : public QDialog {
    Q_OBJECT
public:
    explicit StringListEditor(QWidget *parent = nullptr);

    void SetTitle(const QString &title) { setWindowTitle(title); }
    void SetLines(const QStringList &lines);
    // The text's lines; a final line break does not start another line.
    QStringList Lines() const;

private:
    QPlainTextEdit *m_memo;
};
