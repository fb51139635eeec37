/*
 * Pairs a number field with two auto-repeating arrow buttons that step a whole-number position
 * clamped to a range. The position is refreshed from the field's text on every change and written
 * back as text on every step. The buttons take no focus, so keyboard focus stays in the field,
 * where Up and Down step as well.
 */
#include "editors/WineEditorUpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QToolButton *NewStepButton(Qt::ArrowType arrow, const QString &name, QWidget *parent) {
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(name);
    button->setFixedSize(18, 12);
    return button;
}

} // namespace

WineEditorUpDown::WineEditorUpDown(QLineEdit *associate, int minimum, int maximum, QWidget *parent)
    : QWidget(parent), m_associate(associate), m_minimum(minimum), m_maximum(maximum),
      m_position(PositionOf(associate->text())) {
    m_up = NewStepButton(Qt::UpArrow, tr("Up"), this);
    m_down = NewStepButton(Qt::DownArrow, tr("Down"), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    setFocusPolicy(Qt::NoFocus);

    connect(m_up, &QToolButton::clicked, this, &WineEditorUpDown::StepUp);
    connect(m_down, &QToolButton::clicked, this, &WineEditorUpDown::StepDown);
    // Connected before anyone else can connect to the field, so that listeners of the text
    // already see the new position.
    connect(m_associate, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_position = PositionOf(text); });
    m_associate->installEventFilter(this);
}

// With range 0..100: "150" gives 100, "-5" gives 0, and "NV" or "12.5" (not a whole number) gives
// the minimum, 0.
int WineEditorUpDown::PositionOf(const QString &text) const {
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    if (!ok)
        return m_minimum;
    return int(std::clamp<qlonglong>(number, m_minimum, m_maximum));
}

// Steps from the held position, not from the text, so "NV" stepped up becomes "1". Nothing happens
// while disabled or when the field is read-only in display mode. The sum is taken in qlonglong
// before clamping, so a large step cannot overflow int.
void WineEditorUpDown::StepBy(int steps) {
    if (!isEnabled() || m_associate->isReadOnly())
        return;
    const int position =
        int(std::clamp<qlonglong>(qlonglong(m_position) + steps, m_minimum, m_maximum));
    m_associate->setText(QString::number(position));
    m_position = position;
}

bool WineEditorUpDown::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_associate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The arrow keys are consumed, so they step the value instead of moving the cursor in the
        // field.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
