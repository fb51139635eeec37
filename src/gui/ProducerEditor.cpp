/*
 * Builds the producer dialog from five fields, a reference line and OK / Cancel, and gives the
 * commands plain getters and setters, so a row can be loaded with SetValues, checked with
 * OKButtonClick and read back with Values without the dialog ever being shown. SetCountries must
 * come before SetValues or SetCountry, because a country is chosen only by matching an existing
 * entry. The mode setters shape how the reused dialog behaves the next time it is shown. An event
 * filter on the notes field turns left clicks into link openings through a replaceable opener.
 */
#include "ProducerEditor.h"

#include "Prompter.h"
#include "WindowRoutines.h"
#include "text/LinkText.h"

#include <QCollator>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The buddy lets the label's & mnemonic move focus to its field, e.g. Alt+R to the region.
QLabel *FieldLabel(const QString &text, QWidget *field, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

} // namespace

ProducerEditor::ProducerEditor(Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_prompter(prompter), m_producerEdit(new QLineEdit(this)),
      m_regionEdit(new QLineEdit(this)), m_countryComboBox(new QComboBox(this)),
      m_winemakersEdit(new QLineEdit(this)), m_notesEdit(new QLineEdit(this)),
      m_referenceCountLabel(new QLabel(tr("Producer referenced by 0 bottle(s)"), this)),
      m_okButton(new QPushButton(tr("OK"), this)),
      m_cancelButton(new QPushButton(tr("Cancel"), this)) {
    // Each control gets a fixed object name, so it can be found by name, for example with
    // findChild.
    setObjectName(QStringLiteral("ProducerEditor"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_producerEdit->setObjectName(QStringLiteral("ProducerEdit"));
    m_regionEdit->setObjectName(QStringLiteral("RegionEdit"));
    m_countryComboBox->setObjectName(QStringLiteral("CountryComboBox"));
    m_winemakersEdit->setObjectName(QStringLiteral("WinemakersEdit"));
    m_notesEdit->setObjectName(QStringLiteral("NotesEdit"));
    m_referenceCountLabel->setObjectName(QStringLiteral("ReferenceCountLabel"));
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    // A non-editable list only lets the user pick one of the entries, so Country() returns one of
    // the entries set by SetCountries or the empty text.
    m_countryComboBox->setEditable(false);
    m_producerEdit->setMinimumWidth(460);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->addWidget(FieldLabel(tr("&Producer :"), m_producerEdit, this), 0, 0, 1, 2);
    grid->addWidget(m_producerEdit, 1, 0, 1, 2);
    grid->addWidget(FieldLabel(tr("&Region :"), m_regionEdit, this), 2, 0);
    grid->addWidget(FieldLabel(tr("&Country :"), m_countryComboBox, this), 2, 1);
    grid->addWidget(m_regionEdit, 3, 0);
    grid->addWidget(m_countryComboBox, 3, 1);
    grid->addWidget(FieldLabel(tr("&Winemakers :"), m_winemakersEdit, this), 4, 0, 1, 2);
    grid->addWidget(m_winemakersEdit, 5, 0, 1, 2);
    grid->addWidget(FieldLabel(tr("&Notes : "), m_notesEdit, this), 6, 0, 1, 2);
    grid->addWidget(m_notesEdit, 7, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_referenceCountLabel);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    // The dialog takes its layout's size hint, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    setTabOrder(m_producerEdit, m_regionEdit);
    setTabOrder(m_regionEdit, m_countryComboBox);
    setTabOrder(m_countryComboBox, m_winemakersEdit);
    setTabOrder(m_winemakersEdit, m_notesEdit);
    setTabOrder(m_notesEdit, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);

    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &ProducerEditor::OKButtonClick);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The filter sends left clicks on the notes to the link logic in eventFilter, so no subclass
    // of the line edit is needed.
    m_notesEdit->installEventFilter(this);
    // The default opener hands the link to ExecuteFile with the "open" verb; SetLinkOpener
    // replaces it, for example in tests.
    m_openLink = [this](const QString &link) { ExecuteFile(this, QStringLiteral("open"), link); };
    SetDefaultFont(this, 0);
}

QString ProducerEditor::Producer() const {
    return m_producerEdit->text();
}
void ProducerEditor::SetProducer(const QString &text) {
    m_producerEdit->setText(text);
}
QString ProducerEditor::Region() const {
    return m_regionEdit->text();
}
void ProducerEditor::SetRegion(const QString &text) {
    m_regionEdit->setText(text);
}
QString ProducerEditor::Winemakers() const {
    return m_winemakersEdit->text();
}
void ProducerEditor::SetWinemakers(const QString &text) {
    m_winemakersEdit->setText(text);
}
QString ProducerEditor::Notes() const {
    return m_notesEdit->text();
}
void ProducerEditor::SetNotes(const QString &text) {
    m_notesEdit->setText(text);
}

QString ProducerEditor::Country() const {
    // A blank choice (index -1) reads as empty even while the combo box holds entries.
    return m_countryComboBox->currentIndex() >= 0 ? m_countryComboBox->currentText() : QString();
}

void ProducerEditor::SetCountry(const QString &text) {
    // The loop stops at the first case-insensitive match. With entries France and Italy, the text
    // "italy" picks index 1. "Spain" leaves -1, so the list shows blank and Country() returns
    // empty.
    int chosen = -1;
    for (int i = 0; i < m_countryComboBox->count() && chosen < 0; ++i) {
        if (m_countryComboBox->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            chosen = i;
    }
    m_countryComboBox->setCurrentIndex(chosen);
}

QStringList ProducerEditor::Values() const {
    return {Producer(), Region(), Country(), Winemakers(), Notes()};
}

void ProducerEditor::SetValues(const QStringList &cells) {
    // QStringList::value returns an empty string past the end, so a short row clears the remaining
    // fields instead of reading out of range.
    const auto cell = [&cells](int column) { return cells.value(column); };
    SetProducer(cell(0));
    SetRegion(cell(1));
    SetCountry(cell(2));
    SetWinemakers(cell(3));
    SetNotes(cell(4));
}

void ProducerEditor::SetCountries(const QStringList &countries) {
    // The sort works on a copy. QCollator compares by locale with letter case ignored, and the
    // stable sort keeps entries that compare equal, duplicates included, in their given order.
    QStringList sorted = countries;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(sorted.begin(), sorted.end(), collator);
    m_countryComboBox->clear();
    m_countryComboBox->addItems(sorted);
    // Adding items to an empty combo box selects the first one; resetting to -1 leaves no country
    // chosen until SetCountry or the user picks one.
    m_countryComboBox->setCurrentIndex(-1);
}

QStringList ProducerEditor::Countries() const {
    QStringList entries;
    for (int i = 0; i < m_countryComboBox->count(); ++i)
        entries.append(m_countryComboBox->itemText(i));
    return entries;
}

void ProducerEditor::SetEditable(bool editable) {
    // Read-only text fields can still be focused and selected. The country list is disabled
    // instead, since a combo box has no read-only state.
    for (QLineEdit *edit : {m_producerEdit, m_regionEdit, m_winemakersEdit, m_notesEdit})
        edit->setReadOnly(!editable);
    m_countryComboBox->setEnabled(editable);
    ApplyNotesCursor(); // setReadOnly may reset the field's cursor
}

bool ProducerEditor::IsEditable() const {
    return !m_producerEdit->isReadOnly();
}

void ProducerEditor::SetReferenceLine(const QString &text) {
    m_referenceCountLabel->setText(text);
}
QString ProducerEditor::ReferenceLine() const {
    return m_referenceCountLabel->text();
}
void ProducerEditor::SetReferenceLineVisible(bool visible) {
    m_referenceCountLabel->setVisible(visible);
}
void ProducerEditor::SetOKVisible(bool visible) {
    m_okButton->setVisible(visible);
}

void ProducerEditor::SetCancelDefault(bool cancelDefault) {
    // Both buttons are set, so exactly one of them is the default at any time.
    m_okButton->setDefault(!cancelDefault);
    m_cancelButton->setDefault(cancelDefault);
}

void ProducerEditor::SetNotesHandPointer(bool hand) {
    m_notesHandPointer = hand;
    ApplyNotesCursor();
}

void ProducerEditor::ApplyNotesCursor() {
    // The normal pointer is the text field's own I-beam, read-only or not.
    m_notesEdit->setCursor(m_notesHandPointer ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

bool ProducerEditor::NotesHandPointer() const {
    return m_notesHandPointer;
}

void ProducerEditor::SetLinkOpener(LinkOpener opener) {
    m_openLink = std::move(opener);
}

QString ProducerEditor::WebLinkInNotes(const QString &notes) {
    // Notes are free text from documents and imports: only web addresses are handed to the
    // desktop, never a file, a program or another scheme.
    const QString link = FindLinkInText(notes);
    return IsWebAddress(link) ? link : QString();
}

int ProducerEditor::ShowModal() {
    return exec();
}

bool ProducerEditor::OKButtonClick() {
    // Each value is read before the loop. The array's order decides which message shows when
    // several fields are empty: an empty producer and country report only the producer.
    const std::pair<QString, QString> checks[] = {
        {Producer(), tr("The producer value must be non-empty.")},
        {Region(), tr("The region value must be non-empty.")},
        {Country(), tr("The country value must be non-empty.")},
    };
    for (const auto &[value, message] : checks) {
        if (value.isEmpty()) {
            // The dialog stays open so the user can correct the field; the caller gets false.
            m_prompter.ShowError(message);
            return false;
        }
    }
    accept();
    return true;
}

void ProducerEditor::NotesEditClick() {
    if (m_notesHandPointer)
        OpenNotesLink();
}

void ProducerEditor::NotesEditDblClick() {
    OpenNotesLink();
}

void ProducerEditor::OpenNotesLink() {
    const QString link = WebLinkInNotes(Notes());
    // Nothing happens when the notes hold no web address or when the opener was set to an empty
    // function.
    if (!link.isEmpty() && m_openLink)
        m_openLink(link);
}

void ProducerEditor::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // The dialog is reused between commands, so focus moves to the producer field on every show,
    // not only the first.
    m_producerEdit->setFocus(Qt::OtherFocusReason);
}

bool ProducerEditor::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_notesEdit)
        return QDialog::eventFilter(watched, event);
    // A double-click arrives as press, release, double-click, release. The first release runs
    // NotesEditClick, which opens the link only with the hand pointer. The double-click event
    // opens it only without the hand pointer, so in either mode the link opens once.
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // With the hand pointer the first click of the pair has already opened the link.
        m_notesDoubleClicked = true;
        if (!m_notesHandPointer)
            NotesEditDblClick();
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The flag makes the release after the double-click skip NotesEditClick, which would
        // otherwise open the link a second time with the hand pointer.
        if (m_notesDoubleClicked)
            m_notesDoubleClicked = false; // the release that ends a double-click
        else
            NotesEditClick();
    }
    // The event is never consumed, so the line edit still handles the click itself, for example by
    // placing the cursor or selecting a word.
    return QDialog::eventFilter(watched, event);
}
