/*
 * Edits a string list as the lines of a fixed-size plain text box: SetLines joins the entries with
 * line feeds, and Lines splits the text back at line feeds.
 */
#include "pickers/StringListEditor.h"

#include "desktop/WindowRoutines.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

StringListEditor::StringListEditor(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("StringListEditor"));
    setWindowTitle(tr("String List Editor"));

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setAccessibleName(tr("Lines"));
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus to the buttons instead of typing a tab character.
    m_memo->setTabChangesFocus(true);
    m_memo->setFixedSize(360, 400);

    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_memo);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    SetDefaultFont(this, 0);
    SetDefaultFont(m_memo, 0);
}

void StringListEditor::SetLines(const QStringList &lines) {
    m_memo->setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList StringListEditor::Lines() const {
    const QString text = m_memo->toPlainText();
    // Without this check, empty text would split into one empty entry.
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    // Only one trailing empty entry is dropped: a\nb\n gives a and b, while a\n\n gives a and one
    // empty line.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
