/*
 * Builds the dialog's fields and buttons once and uses them as the only store of an Appellations
 * row: the setters write straight into the line edits and the country list, and the getters read
 * them back. The country list holds only the entries given by SetCountries, so SetCountry can
 * choose only among them. The mode setters switch read-only state, visibility and the default
 * button. OKButtonClick accepts only when all three values are non-empty.
 */
#include "AppellationEditor.h"

#include "Prompter.h"
#include "WindowRoutines.h"

#include <QCollator>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The buddy makes the label's & mnemonic, such as Alt+A, move the focus to its field.
QLabel *FieldLabel(const QString &text, QWidget *field, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

} // namespace

AppellationEditor::AppellationEditor(Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_prompter(prompter), m_appellationEdit(new QLineEdit(this)),
      m_regionEdit(new QLineEdit(this)), m_countryComboBox(new QComboBox(this)),
      m_referenceCountLabel(new QLabel(tr("Appellation referenced by 0 bottle(s)"), this)),
      m_okButton(new QPushButton(tr("OK"), this)),
      m_cancelButton(new QPushButton(tr("Cancel"), this)) {
    setObjectName(QStringLiteral("AppellationEditor"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_appellationEdit->setObjectName(QStringLiteral("AppellationEdit"));
    m_regionEdit->setObjectName(QStringLiteral("RegionEdit"));
    m_countryComboBox->setObjectName(QStringLiteral("CountryComboBox"));
    m_referenceCountLabel->setObjectName(QStringLiteral("ReferenceCountLabel"));
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    // The list is not editable, so the country is always one of the entries or blank, never typed
    // text.
    m_countryComboBox->setEditable(false);
    m_appellationEdit->setMinimumWidth(460);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->addWidget(FieldLabel(tr("&Appellation :"), m_appellationEdit, this), 0, 0, 1, 2);
    grid->addWidget(m_appellationEdit, 1, 0, 1, 2);
    grid->addWidget(FieldLabel(tr("&Region :"), m_regionEdit, this), 2, 0);
    grid->addWidget(FieldLabel(tr("&Country :"), m_countryComboBox, this), 2, 1);
    grid->addWidget(m_regionEdit, 3, 0);
    grid->addWidget(m_countryComboBox, 3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_referenceCountLabel);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    // SetFixedSize fixes the dialog to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    setTabOrder(m_appellationEdit, m_regionEdit);
    setTabOrder(m_regionEdit, m_countryComboBox);
    setTabOrder(m_countryComboBox, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);

    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &AppellationEditor::OKButtonClick);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    SetDefaultFont(this, 0);
}

QString AppellationEditor::Appellation() const {
    return m_appellationEdit->text();
}
void AppellationEditor::SetAppellation(const QString &text) {
    m_appellationEdit->setText(text);
}
QString AppellationEditor::Region() const {
    return m_regionEdit->text();
}
void AppellationEditor::SetRegion(const QString &text) {
    m_regionEdit->setText(text);
}

QString AppellationEditor::Country() const {
    // A blank list has index -1, which is reported as the empty text, so OKButtonClick treats it
    // as missing.
    return m_countryComboBox->currentIndex() >= 0 ? m_countryComboBox->currentText() : QString();
}

void AppellationEditor::SetCountry(const QString &text) {
    // The loop stops at the first match. With entries "France" and "Italy", "france" chooses index
    // 0; "Spain" leaves -1 and so blanks the list.
    int chosen = -1;
    for (int i = 0; i < m_countryComboBox->count() && chosen < 0; ++i) {
        if (m_countryComboBox->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            chosen = i;
    }
    m_countryComboBox->setCurrentIndex(chosen);
}

QStringList AppellationEditor::Values() const {
    return {Appellation(), Region(), Country()};
}

void AppellationEditor::SetValues(const QStringList &cells) {
    // QStringList::value gives an empty text past the end of the list, so SetValues({}) clears
    // both fields and blanks the country.
    SetAppellation(cells.value(0));
    SetRegion(cells.value(1));
    SetCountry(cells.value(2));
}

void AppellationEditor::SetCountries(const QStringList &countries) {
    QStringList sorted = countries;
    // The collator compares case-insensitively. stable_sort keeps the given order for entries the
    // collator counts as equal, such as "chile" and "Chile".
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(sorted.begin(), sorted.end(), collator);
    m_countryComboBox->clear();
    m_countryComboBox->addItems(sorted);
    // Nothing is left chosen, so an earlier choice never survives a reload of the entries.
    m_countryComboBox->setCurrentIndex(-1);
}

QStringList AppellationEditor::Countries() const {
    QStringList entries;
    for (int i = 0; i < m_countryComboBox->count(); ++i)
        entries.append(m_countryComboBox->itemText(i));
    return entries;
}

void AppellationEditor::SetEditable(bool editable) {
    m_appellationEdit->setReadOnly(!editable);
    m_regionEdit->setReadOnly(!editable);
    // A combo box has no read-only state, so display mode disables it instead.
    m_countryComboBox->setEnabled(editable);
}

bool AppellationEditor::IsEditable() const {
    // Only the appellation field is read, and SetEditable always switches it together with the
    // other controls.
    return !m_appellationEdit->isReadOnly();
}

void AppellationEditor::SetReferenceLine(const QString &text) {
    m_referenceCountLabel->setText(text);
}
QString AppellationEditor::ReferenceLine() const {
    return m_referenceCountLabel->text();
}
void AppellationEditor::SetReferenceLineVisible(bool visible) {
    m_referenceCountLabel->setVisible(visible);
}
void AppellationEditor::SetOKVisible(bool visible) {
    m_okButton->setVisible(visible);
}

void AppellationEditor::SetCancelDefault(bool cancelDefault) {
    // Exactly one of the two buttons is the default at any time.
    m_okButton->setDefault(!cancelDefault);
    m_cancelButton->setDefault(cancelDefault);
}

int AppellationEditor::ShowModal() {
    return exec();
}

bool AppellationEditor::OKButtonClick() {
    const std::pair<QString, QString> checks[] = {
        {Appellation(), tr("The appellation value must be non-empty.")},
        {Region(), tr("The region value must be non-empty.")},
        {Country(), tr("The country value must be non-empty.")},
    };
    // The checks stop at the first empty value. With no country entries, Country is always empty,
    // so the dialog cannot be accepted.
    for (const auto &[value, message] : checks) {
        if (value.isEmpty()) {
            m_prompter.ShowError(message);
            return false;
        }
    }
    accept();
    return true;
}

void AppellationEditor::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // The focus goes to the appellation field each time the dialog is shown, whichever control
    // held it before.
    m_appellationEdit->setFocus(Qt::OtherFocusReason);
}
