#pragma once

#include <QDateEdit>

// A date field that can be blank. A blank field shows nothing but keeps the date it holds; a
// click anywhere in it shows that date again, and the Delete key blanks the field. Typing into a
// blank field shows it first, so that no key changes a date the user cannot see; typed digits
// start over at the year, so that the date is built from what was typed.
class WineEditorDateField : public QDateEdit {
    Q_OBJECT
public:
    explicit WineEditorDateField(QWidget *parent = nullptr);

    bool IsBlank() const { return m_blank; }
    void SetBlank(bool blank);
    QDate HeldDate() const { return date(); }
    void SetHeldDate(const QDate &date) { setDate(date); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QString textFromDateTime(const QDateTime &dateTime) const override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool m_blank = false;
    bool m_partCompleted = false; // the last digit completed a part and moved to the next
};
