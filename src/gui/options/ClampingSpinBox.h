#pragma once

#include <QSpinBox>

// A number field with an up-down control that takes digits only and brings a typed number
// outside its range back to the nearest end, instead of refusing the keystroke.
class ClampingSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit ClampingSpinBox(QWidget *parent = nullptr);

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
};
