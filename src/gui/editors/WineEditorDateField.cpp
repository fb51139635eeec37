#include "editors/WineEditorDateField.h"

#include <QKeyEvent>

namespace {
const QString kDisplayFormat = QStringLiteral("yyyy-MM-dd");
}

WineEditorDateField::WineEditorDateField(QWidget *parent) : QDateEdit(parent) {
    setDisplayFormat(kDisplayFormat);
    setCalendarPopup(true);
    setMinimumDate(QDate(100, 1, 1));
    setMaximumDate(QDate(9999, 12, 31));
    setDate(QDate::currentDate());
}

void WineEditorDateField::SetBlank(bool blank) {
    if (blank == m_blank)
        return;
    m_blank = blank;
    // Setting the format again redraws the text from the held date.
    setDisplayFormat(kDisplayFormat);
}

QString WineEditorDateField::textFromDateTime(const QDateTime &dateTime) const {
    return m_blank ? QString() : QDateEdit::textFromDateTime(dateTime);
}

void WineEditorDateField::focusInEvent(QFocusEvent *event) {
    // The date editor would select a section of text that a blank field does not show.
    if (m_blank)
        QAbstractSpinBox::focusInEvent(event);
    else
        QDateEdit::focusInEvent(event);
}

void WineEditorDateField::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Delete) {
        SetBlank(true);
        event->accept();
        return;
    }
    if (m_blank && isEnabled() && !isReadOnly()) {
        switch (event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
            break;
        default:
            SetBlank(false);
            break;
        }
    }
    QDateEdit::keyPressEvent(event);
}

void WineEditorDateField::mousePressEvent(QMouseEvent *event) {
    // The click that shows a blank field only shows it: it must not also step the date or
    // pick from the calendar a date the user has not seen.
    if (m_blank && isEnabled()) {
        SetBlank(false);
        event->accept();
        return;
    }
    QDateEdit::mousePressEvent(event);
}

void WineEditorDateField::wheelEvent(QWheelEvent *event) {
    if (m_blank) {
        event->ignore();
        return;
    }
    QDateEdit::wheelEvent(event);
}
