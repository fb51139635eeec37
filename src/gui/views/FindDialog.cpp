/*
 * Builds a search box with a text field and a vertical Find Next and Cancel pair. Find Next stays
 * disabled while the text is empty and emits FindNextRequested without closing the dialog; Cancel
 * rejects it.
 */
#include "views/FindDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FindDialog::FindDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(tr("Find"));
    auto *label = new QLabel(tr("Fi&nd what:"), this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("FindTextEdit"));
    // Alt+N from the label's mnemonic moves focus to the text field.
    label->setBuddy(m_text);
    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    m_findNext = buttons->addButton(tr("&Find Next"), QDialogButtonBox::ActionRole);
    m_findNext->setObjectName(QStringLiteral("FindNextButton"));
    m_findNext->setDefault(true);
    m_findNext->setEnabled(false);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("CancelButton"));

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_text, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(row, 1);
    layout->addWidget(buttons);
    setMinimumWidth(380);

    m_text->setFocus(); // what the user types goes to the search text
    // SetText also goes through textChanged, so setting text from code updates the button as
    // typing does.
    connect(m_text, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_findNext->setEnabled(!text.isEmpty()); });
    connect(m_findNext, &QPushButton::clicked, this, &FindDialog::FindNextRequested);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString FindDialog::Text() const {
    return m_text->text();
}

void FindDialog::SetText(const QString &text) {
    m_text->setText(text);
}
