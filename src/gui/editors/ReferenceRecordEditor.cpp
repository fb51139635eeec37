/*
 * Builds the dialog shared by the reference-table editors and checks it before closing. The
 * constructor lays out the key field, then Region and Country side by side, then a row with the
 * reference line, OK and Cancel. It also sets the tab order and makes OK the default button. A
 * subclass appends its own fields through AddWideField, which extends both the grid and the tab
 * chain. Values and SetValues map cells 0 to 2 onto the key, region and country, and OKButtonClick
 * validates those three before accepting.
 */
#include "editors/ReferenceRecordEditor.h"

#include "cellar/CellComparison.h"
#include "desktop/WindowRoutines.h"
#include "dialogs/Prompter.h"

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

// The label becomes the field's buddy, so the label's mnemonic (the & in "&Region :") moves focus
// to the field.
QLabel *FieldLabel(const QString &text, QWidget *field, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

} // namespace

// m_lastField starts at the country list because that is the last field before OK in the tab
// chain; AddWideField moves it along.
ReferenceRecordEditor::ReferenceRecordEditor(Prompter &prompter, const ReferenceRecordTexts &texts,
                                             QWidget *parent)
    : QDialog(parent), m_prompter(prompter), m_keyMissing(texts.keyMissing),
      m_keyEdit(new QLineEdit(this)), m_regionEdit(new QLineEdit(this)),
      m_countryComboBox(new QComboBox(this)),
      m_referenceCountLabel(new QLabel(texts.referenceLine, this)),
      m_okButton(new QPushButton(tr("OK"), this)),
      m_cancelButton(new QPushButton(tr("Cancel"), this)), m_fields(new QGridLayout),
      m_lastField(m_countryComboBox) {
    setObjectName(texts.dialogName);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_keyEdit->setObjectName(texts.keyName);
    m_regionEdit->setObjectName(QStringLiteral("RegionEdit"));
    m_countryComboBox->setObjectName(QStringLiteral("CountryComboBox"));
    m_referenceCountLabel->setObjectName(QStringLiteral("ReferenceCountLabel"));
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    // The country can only be one of the entries, so SetCountry and Country work through the
    // current index rather than typed text.
    m_countryComboBox->setEditable(false);
    m_keyEdit->setMinimumWidth(460);

    m_fields->setHorizontalSpacing(10);
    // The key label and key field each span both columns (rows 0 and 1); Region and Country share
    // rows 2 and 3, and equal stretch gives the two halves equal width.
    m_fields->addWidget(FieldLabel(texts.keyLabel, m_keyEdit, this), 0, 0, 1, 2);
    m_fields->addWidget(m_keyEdit, 1, 0, 1, 2);
    m_fields->addWidget(FieldLabel(tr("&Region :"), m_regionEdit, this), 2, 0);
    m_fields->addWidget(FieldLabel(tr("&Country :"), m_countryComboBox, this), 2, 1);
    m_fields->addWidget(m_regionEdit, 3, 0);
    m_fields->addWidget(m_countryComboBox, 3, 1);
    m_fields->setColumnStretch(0, 1);
    m_fields->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_referenceCountLabel);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    // The dialog takes its layout's size hint and cannot be resized by the user, so it grows to
    // fit the rows that AddWideField adds.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(m_fields);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    setTabOrder(m_keyEdit, m_regionEdit);
    setTabOrder(m_regionEdit, m_countryComboBox);
    setTabOrder(m_countryComboBox, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);

    // Enter then runs OKButtonClick and its checks instead of closing the dialog directly.
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &ReferenceRecordEditor::OKButtonClick);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    SetDefaultFont(this, 0);
}

void ReferenceRecordEditor::AddWideField(const QString &label, QWidget *field) {
    // rowCount is the next free row: with the base rows 0 to 3 it is 4, so the label goes to row 4
    // and the field to row 5.
    const int row = m_fields->rowCount();
    m_fields->addWidget(FieldLabel(label, field, this), row, 0, 1, 2);
    m_fields->addWidget(field, row + 1, 0, 1, 2);
    // Inserts the new field between the previous last field and OK, so Tab visits the fields in
    // the order they were added.
    setTabOrder(m_lastField, field);
    setTabOrder(field, m_okButton);
    m_lastField = field;
}

QString ReferenceRecordEditor::Key() const {
    return m_keyEdit->text();
}
void ReferenceRecordEditor::SetKey(const QString &text) {
    m_keyEdit->setText(text);
}
QString ReferenceRecordEditor::Region() const {
    return m_regionEdit->text();
}
void ReferenceRecordEditor::SetRegion(const QString &text) {
    m_regionEdit->setText(text);
}

QString ReferenceRecordEditor::Country() const {
    // The index is -1 after SetCountries or after a SetCountry that found no match; the empty
    // result then makes OKButtonClick report the country.
    return m_countryComboBox->currentIndex() >= 0 ? m_countryComboBox->currentText() : QString();
}

void ReferenceRecordEditor::SetCountry(const QString &text) {
    // The loop stops at the first match, so "france" chooses "France". With no match, chosen stays
    // -1 and the list shows blank.
    int chosen = -1;
    for (int i = 0; i < m_countryComboBox->count() && chosen < 0; ++i) {
        if (m_countryComboBox->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            chosen = i;
    }
    m_countryComboBox->setCurrentIndex(chosen);
}

QStringList ReferenceRecordEditor::Values() const {
    return {Key(), Region(), Country()};
}

// QStringList::value gives an empty string past the end, so a short list blanks the remaining
// fields; a blank country text leaves no entry chosen.
void ReferenceRecordEditor::SetValues(const QStringList &cells) {
    SetKey(cells.value(0));
    SetRegion(cells.value(1));
    SetCountry(cells.value(2));
}

void ReferenceRecordEditor::SetCountries(const QStringList &countries) {
    QStringList sorted = countries;
    const QCollator collator = DefaultCellCollator();
    // Stable sorting keeps the given order among entries the cell collator ranks equal.
    std::stable_sort(sorted.begin(), sorted.end(), collator);
    m_countryComboBox->clear();
    m_countryComboBox->addItems(sorted);
    // Refilling always drops the previous choice, so a caller must call SetCountry again
    // afterwards.
    m_countryComboBox->setCurrentIndex(-1);
}

QStringList ReferenceRecordEditor::Countries() const {
    QStringList entries;
    for (int i = 0; i < m_countryComboBox->count(); ++i)
        entries.append(m_countryComboBox->itemText(i));
    return entries;
}

void ReferenceRecordEditor::SetEditable(bool editable) {
    m_keyEdit->setReadOnly(!editable);
    m_regionEdit->setReadOnly(!editable);
    m_countryComboBox->setEnabled(editable);
}

// Only the key field is read, which is enough because SetEditable changes all three controls
// together.
bool ReferenceRecordEditor::IsEditable() const {
    return !m_keyEdit->isReadOnly();
}

void ReferenceRecordEditor::SetReferenceLine(const QString &text) {
    m_referenceCountLabel->setText(text);
}
QString ReferenceRecordEditor::ReferenceLine() const {
    return m_referenceCountLabel->text();
}
void ReferenceRecordEditor::SetReferenceLineVisible(bool visible) {
    m_referenceCountLabel->setVisible(visible);
}
void ReferenceRecordEditor::SetOKVisible(bool visible) {
    m_okButton->setVisible(visible);
}

void ReferenceRecordEditor::SetCancelDefault(bool cancelDefault) {
    // Exactly one of the two buttons is the default at any time.
    m_okButton->setDefault(!cancelDefault);
    m_cancelButton->setDefault(cancelDefault);
}

bool ReferenceRecordEditor::OKButtonClick() {
    // The array order is the check order; only the first empty value is reported, and the dialog
    // stays open.
    const std::pair<QString, QString> checks[] = {
        {Key(), m_keyMissing},
        {Region(), tr("The region value must be non-empty.")},
        {Country(), tr("The country value must be non-empty.")},
    };
    for (const auto &[value, message] : checks) {
        if (value.isEmpty()) {
            m_prompter.ShowError(message);
            return false;
        }
    }
    accept();
    return true;
}

void ReferenceRecordEditor::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Runs after the base show handling, so the key field gets focus each time the dialog appears.
    m_keyEdit->setFocus(Qt::OtherFocusReason);
}
