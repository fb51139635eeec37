#include "editors/WineEditorDateField.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
const QString kDisplayFormat = QStringLiteral("yyyy-MM-dd");
}

WineEditorDateField::WineEditorDateField(QWidget *parent) : QDateEdit(parent) {
    setDisplayFormat(kDisplayFormat);
    setCalendarPopup(true);
    setMinimumDate(QDate(100, 1, 1));
    setMaximumDate(QDate(9999, 12, 31));
    setDate(QDate::currentDate());
    // A click on the text reaches the line edit inside the field, never this widget.
    lineEdit()->installEventFilter(this);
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
    const QString typed = event->text();
    const bool digit = typed.size() == 1 && typed.at(0).isDigit();
    // The editor moves on to the next part of the date by itself once a part is complete, so
    // the separator typed after it is already passed: it must not skip the next part too.
    if (m_partCompleted && typed.size() == 1 && typed.at(0).isPunct()) {
        m_partCompleted = false;
        event->accept();
        return;
    }
    m_partCompleted = false;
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
            // The first digit replaces the year rather than editing the date now shown.
            if (digit)
                setSelectedSection(sectionAt(0));
            break;
        }
    }
    const Section part = currentSection();
    QDateEdit::keyPressEvent(event);
    m_partCompleted = digit && currentSection() != part;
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

bool WineEditorDateField::eventFilter(QObject *watched, QEvent *event) {
    // Shown before the line edit takes the press, so that the press also places the cursor.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress && m_blank &&
        isEnabled())
        SetBlank(false);
    return QDateEdit::eventFilter(watched, event);
}

void WineEditorDateField::wheelEvent(QWheelEvent *event) {
    if (m_blank) {
        event->ignore();
        return;
    }
    QDateEdit::wheelEvent(event);
}
