#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// The spin control beside a number field of the wine editor. The field keeps whatever text it
// is given (an imported "NV" stays "NV"); the control's position is the whole number the text
// reads as, clamped to the range, or the minimum when the text is no whole number. Stepping
// writes the new position into the field, without thousands separators. The Up and Down keys
// in the field step as well.
class WineEditorUpDown : public QWidget {
    Q_OBJECT
public:
    WineEditorUpDown(QLineEdit *associate, int minimum, int maximum, QWidget *parent = nullptr);

    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }
    int Position() const { return m_position; }
    QLineEdit *Associate() const { return m_associate; }

    // What a text reads as for this control (see above).
    int PositionOf(const QString &text) const;

public slots:
    void StepUp() { StepBy(1); }
    void StepDown() { StepBy(-1); }
    void StepBy(int steps);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_associate;
    QToolButton *m_up;
    QToolButton *m_down;
    int m_minimum;
    int m_maximum;
    int m_position;
};
