/*
 * Shows, fills and reads back one wine row in a dialog, addressing each cell by its WineColumn
 * index. List, DateField and TextField map a column to its widget, SetCell and Cell go through
 * that mapping, and SetRowCells and RowCells repeat it over every column. The entry lists come
 * from the cellar's tables and the preferences. m_chosenAppellation remembers which appellation
 * entry last filled Region and Country from the Appellations table. eventFilter handles Enter on
 * the picker buttons, Delete on sweetness, suppression of completion after deletions, and clicks
 * on the notes. AcceptIfValid checks the required cells before closing with OK.
 */
#include "editors/WineEditor.h"

#include "cellar/AppellationTree.h"
#include "cellar/CellComparison.h"
#include "cellar/Cellar.h"
#include "cellar/WineOperations.h"
#include "desktop/WindowRoutines.h"
#include "dialogs/Prompter.h"
#include "editors/WineEditorDateField.h"
#include "editors/WineEditorUpDown.h"
#include "pickers/AppellationPicker.h"
#include "pickers/GrapeVarietiesPicker.h"
#include "settings/CopyCheckedItems.h"
#include "settings/Preferences.h"
#include "text/LinkText.h"
#include "text/TQelBreakApart.h"
#include "text/TextRoutines.h"

#include <QAction>
#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace {

// Grape varieties are both split and joined with this separator, so the field text and the picker
// stay in step.
const QString kGrapeVarietiesSeparator = QStringLiteral(", ");
// Held dates are turned into text in this format before NormalizeDate.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
// Takes the list by value and returns a sorted copy; stable sorting keeps the given order among
// entries the collator ranks equal.
QStringList SortedEntries(QStringList entries) {
    const QCollator collator = DefaultCellCollator();
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const QString &a, const QString &b) { return collator(a, b); });
    return entries;
}

// A refilled list never keeps a choice; it always starts blank.
void SetEntries(QComboBox *list, const QStringList &entries) {
    list->clear();
    list->addItems(entries);
    list->setCurrentIndex(-1);
}

// Returns the first case-insensitive match, or -1 when no entry matches.
int FirstEntryIgnoringCase(const QComboBox *list, const QString &text) {
    for (int index = 0; index < list->count(); ++index) {
        if (list->itemText(index).compare(text, Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

// The choice of a fixed list, or the blank state when no entry matches.
void ChooseEntry(QComboBox *list, const QString &text) {
    const int index = FirstEntryIgnoringCase(list, text);
    list->setCurrentIndex(index);
    // An editable list shows typed text, so that text is cleared too; otherwise Cell, which reads
    // currentText for editable lists, would still return it.
    if (index < 0 && list->isEditable())
        list->setEditText(QString());
}

// A whole number as the user sees it in a number field; anything else counts as none.
qlonglong WholeNumber(const QString &text) {
    // For example, "12" gives 12, while "", "3a" or "1.5" fail to parse and give 0.
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    return ok ? number : 0;
}

} // namespace

// By default the link opener hands the link to ExecuteFileOrReport with this dialog and the
// prompter. Controls must exist before the layout and connections use them.
WineEditor::WineEditor(Cellar &cellar, const Preferences &preferences, Prompter &prompter,
                       QWidget *parent)
    : QDialog(parent), m_cellar(cellar), m_preferences(preferences), m_prompter(prompter),
      m_appellationPicker(new AppellationPicker(this)),
      m_grapeVarietiesPicker(new GrapeVarietiesPicker(this)),
      m_linkOpener([this](const QString &link) { ExecuteFileOrReport(this, m_prompter, link); }) {
    setObjectName(QStringLiteral("WineEditor"));
    CreateControls();
    CreateLayout();
    ConnectControls();
    SetDefaultFont(this, 0);
}

WineEditor::~WineEditor() = default;

void WineEditor::SetEditingMode(bool editing) {
    m_editing = editing;
    // Text fields stay focusable and selectable when read-only, while the lists, spin controls,
    // date fields and buttons are disabled instead.
    for (QLineEdit *field : {m_cuvee, m_region, m_vintage, m_grapeVarieties, m_quantity,
                             m_locationPurchased, m_rating, m_drinkBy, m_alcoholContent, m_notes})
        field->setReadOnly(!editing);
    for (QWidget *control : std::initializer_list<QWidget *>{
             m_producer, m_appellation, m_appellationPickerButton, m_country, m_vintageUpDown,
             m_color, m_quantityUpDown, m_volume, m_closureType, m_datePurchased, m_dateOpened,
             m_ratingUpDown, m_sweetness})
        control->setEnabled(editing);
    m_grapeVarietiesButton->setEnabled(editing);
    // While editing, Just opened follows the quantity; outside editing it is always disabled.
    if (editing)
        QuantityEditChange();
    else
        m_justOpened->setEnabled(false);
    // Reapplied after the read-only changes above.
    ApplyNotesPointer();
}

void WineEditor::SetJustOpenedVisible(bool visible) {
    m_justOpened->setVisible(visible);
}

void WineEditor::SetOKVisible(bool visible) {
    m_ok->setVisible(visible);
}

void WineEditor::SetCancelDefault(bool cancelDefault) {
    m_ok->setDefault(!cancelDefault);
    m_cancel->setDefault(cancelDefault);
}

void WineEditor::SetNotesHandPointer(bool hand) {
    m_notesHandPointer = hand;
    ApplyNotesPointer();
}

// The hand pointer wins in both modes; otherwise read-only notes show the arrow and editable notes
// the I-beam.
void WineEditor::ApplyNotesPointer() {
    // A line edit resets its pointer when it turns read-only, so the state is applied again.
    if (m_notesHandPointer)
        m_notes->setCursor(Qt::PointingHandCursor);
    else
        m_notes->setCursor(m_notes->isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor);
}

void WineEditor::SetProducerEntries(const QStringList &entries) {
    SetEntries(m_producer, SortedEntries(entries));
}

void WineEditor::SetAppellationEntries(const QStringList &entries) {
    SetEntries(m_appellation, SortedEntries(entries));
    // Entry indexes change when the list is refilled, so the remembered choice is reset. The next
    // completion then counts any entry as a new choice and fills Region and Country.
    m_chosenAppellation = -1;
}

void WineEditor::SetCountryEntries(const QStringList &entries) {
    SetEntries(m_country, SortedEntries(entries));
}

void WineEditor::RefillLists() {
    SetProducerEntries(GetListViewCaptions(m_cellar.Producers()));
    SetAppellationEntries(GetListViewCaptions(m_cellar.Appellations()));
    QStringList countries;
    // Countries come from the preferences' country list rather than from the cellar.
    CopyCheckedItems(m_preferences.Countries, countries, true);
    SetCountryEntries(countries);
}

// Columns without a list give null. SetCell and Cell try DateField, TextField and List in that
// order, and each column has at most one of them.
QComboBox *WineEditor::List(int column) const {
    switch (column) {
    case WineColumn::Producer:
        return m_producer;
    case WineColumn::Appellation:
        return m_appellation;
    case WineColumn::Country:
        return m_country;
    case WineColumn::Color:
        return m_color;
    case WineColumn::Volume:
        return m_volume;
    case WineColumn::ClosureType:
        return m_closureType;
    case WineColumn::Sweetness:
        return m_sweetness;
    default:
        return nullptr;
    }
}

WineEditorDateField *WineEditor::DateField(int column) const {
    if (column == WineColumn::DatePurchased)
        return m_datePurchased;
    if (column == WineColumn::DateOpened)
        return m_dateOpened;
    return nullptr;
}

QLineEdit *WineEditor::TextField(int column) const {
    switch (column) {
    case WineColumn::Cuvee:
        return m_cuvee;
    case WineColumn::Region:
        return m_region;
    case WineColumn::Vintage:
        return m_vintage;
    case WineColumn::GrapeVarieties:
        return m_grapeVarieties;
    case WineColumn::Quantity:
        return m_quantity;
    case WineColumn::LocationPurchased:
        return m_locationPurchased;
    case WineColumn::Rating:
        return m_rating;
    case WineColumn::DrinkBy:
        return m_drinkBy;
    case WineColumn::AlcoholContent:
        return m_alcoholContent;
    case WineColumn::Notes:
        return m_notes;
    default:
        return nullptr;
    }
}

QString WineEditor::SetCell(int column, const QString &text) {
    // For a date column, empty text blanks the field but holds today's date. Unreadable text
    // returns the error message and leaves the field unchanged.
    if (WineEditorDateField *field = DateField(column)) {
        if (text.isEmpty()) {
            field->SetHeldDate(QDate::currentDate());
            field->SetBlank(true);
            return QString();
        }
        const std::optional<QDate> date = ReadWineDateCell(text);
        if (!date)
            return InvalidWineDateMessage(text);
        field->SetHeldDate(*date);
        field->SetBlank(false);
        return QString();
    }
    if (QLineEdit *field = TextField(column)) {
        field->setText(text);
        return QString();
    }
    // A column with no widget of any kind is ignored without an error.
    if (QComboBox *list = List(column)) {
        if (list->isEditable()) {
            // An editable list takes the text as typed even when no entry matches it. The
            // appellation choice becomes an exact, case-sensitive match: "Chablis" finds its
            // entry, "chablis" gives -1.
            list->setCurrentIndex(-1);
            list->setEditText(text);
            if (list == m_appellation)
                m_chosenAppellation =
                    list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        } else {
            ChooseEntry(list, text);
        }
    }
    return QString();
}

// Unlike SetCell, this chooses by entry even in an editable list: the first case-insensitive
// match, or blank when there is none.
void WineEditor::SelectListEntry(int column, const QString &text) {
    QComboBox *list = List(column);
    if (!list)
        return;
    ChooseEntry(list, text);
    if (list == m_appellation)
        m_chosenAppellation = list->currentIndex();
}

QString WineEditor::Cell(int column) const {
    if (const WineEditorDateField *field = DateField(column)) {
        if (field->IsBlank())
            return QString();
        return NormalizeDate(field->HeldDate().toString(kDateFormat));
    }
    if (const QLineEdit *field = TextField(column))
        return field->text();
    if (const QComboBox *list = List(column))
        return list->isEditable() || list->currentIndex() >= 0 ? list->currentText() : QString();
    return QString();
}

QString WineEditor::SetRowCells(const QStringList &cells, bool listsAsEntries) {
    const auto cell = [&cells](int column) { return cells.value(column); };
    // All date cells are checked before any field is set, so a bad date leaves every field as it
    // was.
    if (const QString error = CheckWineDateCells(cells); !error.isEmpty())
        return error;
    for (int column = 0; column < WineColumn::Count; ++column) {
        // With listsAsEntries, Producer and Appellation must match an entry or they end up blank;
        // otherwise they take the text as given.
        const bool asEntry =
            listsAsEntries && (column == WineColumn::Producer || column == WineColumn::Appellation);
        if (asEntry)
            SelectListEntry(column, cell(column));
        else
            SetCell(column, cell(column));
    }
    return QString();
}

QStringList WineEditor::RowCells() const {
    QStringList cells;
    // Always yields WineColumn::Count cells in column order, the same layout SetRowCells reads.
    cells.reserve(WineColumn::Count);
    for (int column = 0; column < WineColumn::Count; ++column)
        cells.append(Cell(column));
    return cells;
}

void WineEditor::SetAddDefaults(const QString &topCountry, const QString &topVintage,
                                const QString &topColor) {
    // Clearing every column first leaves both dates blank with today held, and all lists unchosen.
    for (int column = 0; column < WineColumn::Count; ++column)
        SetCell(column, QString());
    // The country is chosen only when the list has entries; a top country missing from the list
    // leaves it blank.
    if (m_country->count() > 0)
        ChooseEntry(m_country, topCountry);
    SetCell(WineColumn::Vintage, topVintage);
    ChooseEntry(m_color, topColor);
    SetCell(WineColumn::Quantity, QStringLiteral("1"));
    // Volume and closure are set by position in their fixed lists, not by text.
    m_volume->setCurrentIndex(2);
    m_closureType->setCurrentIndex(0);
    SetCell(WineColumn::Rating, QStringLiteral("0"));
    m_sweetness->setCurrentIndex(-1);
}

int WineEditor::Execute() {
    return m_prompter.RunModal(*this);
}

bool WineEditor::AcceptIfValid() {
    // QT_TR_NOOP only marks the messages for translation; tr translates them when one is shown.
    struct Required {
        int column;
        const char *message;
    };
    static const Required kRequired[] = {
        {WineColumn::Producer, QT_TR_NOOP("The producer value must be non-empty.")},
        {WineColumn::Cuvee, QT_TR_NOOP("The cuvee value must be non-empty.")},
        {WineColumn::Appellation, QT_TR_NOOP("The appellation value must be non-empty.")},
        {WineColumn::Region, QT_TR_NOOP("The region value must be non-empty.")},
        {WineColumn::Country, QT_TR_NOOP("The country value must be non-empty.")},
        {WineColumn::Vintage, QT_TR_NOOP("The vintage value must be non-empty.")},
        {WineColumn::Color, QT_TR_NOOP("The color value must be non-empty.")},
    };
    // Checks in table order, reporting the first empty cell and staying open. Editable lists count
    // typed text even when it is not an entry.
    for (const Required &required : kRequired) {
        if (Cell(required.column).isEmpty()) {
            m_prompter.ShowError(tr(required.message));
            return false;
        }
    }
    accept();
    return true;
}

void WineEditor::QuantityEditChange() {
    // Enabled only for a positive whole number: "2" enables, while "0", "" or "abc" disable.
    m_justOpened->setEnabled(WholeNumber(m_quantity->text()) > 0);
}

void WineEditor::JustOpenedButtonClick() {
    // The number as shown, not the spin control's clamped position, so no bottle is lost.
    const qlonglong quantity = WholeNumber(m_quantity->text());
    // Does nothing unless at least one bottle is shown.
    if (quantity <= 0)
        return;
    // Records today as the opening date and takes one bottle off, so "3" becomes "2".
    m_dateOpened->SetHeldDate(QDate::currentDate());
    m_dateOpened->SetBlank(false);
    m_quantity->setText(QString::number(quantity - 1));
}

void WineEditor::AppellationComboBoxClick() {
    const CellarTable &appellations = m_cellar.Appellations();
    // Region and Country are refilled only when the typed text names a row of the Appellations
    // table; otherwise both stay as they are.
    const int row = appellations.FindListItem(m_appellation->currentText());
    if (row < 0)
        return;
    m_region->setText(appellations.Cell(row, AppellationColumn::Region));
    // The table's country is chosen only if it is among the entries; otherwise the country shows
    // blank.
    ChooseEntry(m_country, appellations.Cell(row, AppellationColumn::Country));
}

void WineEditor::CompleteTypedText(QComboBox *list, const QString &typed) {
    // Like the desktop's own completion: none after a deletion or with the caret inside.
    const bool suppressed = m_suppressCompletion;
    m_suppressCompletion = false;
    QLineEdit *edit = list->lineEdit();
    int entry = -1;
    // Completes only when the caret sits at the end of the typed text, matching on a
    // case-insensitive prefix.
    if (!suppressed && !typed.isEmpty() && edit->cursorPosition() == typed.size()) {
        for (int index = 0; index < list->count() && entry < 0; ++index) {
            if (list->itemText(index).startsWith(typed, Qt::CaseInsensitive))
                entry = index;
        }
    }
    if (entry < 0) {
        // After a deletion the previous choice is kept, so editing the text back to the same entry
        // does not refill Region and Country.
        if (list == m_appellation && !suppressed)
            m_chosenAppellation = -1;
        return;
    }
    const QString text = list->itemText(entry);
    list->setCurrentIndex(entry);
    edit->setText(text);
    // For "Bor" completed to "Bordeaux" this selects the added "deaux", so the next keystroke
    // replaces it.
    edit->setSelection(int(text.size()), -int(text.size() - typed.size()));
    // Region and Country are refilled only when the completed entry differs from the last one
    // chosen, so further typing within the same entry keeps the user's edits.
    if (list == m_appellation && entry != m_chosenAppellation) {
        m_chosenAppellation = entry;
        AppellationComboBoxClick();
    }
}

void WineEditor::AppellationPickerSpeedButtonClick() {
    const QString appellation = m_appellation->currentText();
    const QString country = Cell(WineColumn::Country);
    int node = -1;
    // The picker's tree is reused until the Appellations table changes; the reused tree preselects
    // the node for the appellation, or for the country when no appellation is typed.
    if (m_appellationPicker->HasNodes() && !m_cellar.AppellationsChanged()) {
        node = m_appellationPicker->Tree().FindTreeNodeByText(appellation.isEmpty() ? country
                                                                                    : appellation);
    } else {
        // Rebuilding may take a while, so the wait cursor shows until the tree is set and the
        // changed flag is cleared.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        AppellationTreeBuild build =
            BuildAppellationTree(m_cellar.Appellations(), country, appellation);
        node = build.preselected;
        m_appellationPicker->SetTree(std::move(build.tree));
        m_cellar.SetAppellationsChanged(false);
        QApplication::restoreOverrideCursor();
    }
    m_appellationPicker->SelectNode(node);

    if (m_prompter.RunModal(*m_appellationPicker) != QDialog::Accepted)
        return;
    const int chosen = m_appellationPicker->SelectedNode();
    // Only appellation nodes are taken; accepting on any other node leaves the editor unchanged.
    if (!m_appellationPicker->IsAppellationNode(chosen))
        return;
    // Setting the text and then looking it up fills Region and Country, as choosing from the list
    // does.
    SetCell(WineColumn::Appellation, m_appellationPicker->Tree().Node(chosen).text);
    AppellationComboBoxClick();
}

void WineEditor::GrapeVarietiesButtonedEditRightButtonClick() {
    QStringList available;
    CopyCheckedItems(m_preferences.GrapeVarieties, available, true);
    QStringList selected;
    TQelBreakApart splitter;
    splitter.SetBaseString(m_grapeVarieties->text());
    splitter.SetBreakString(kGrapeVarietiesSeparator);
    splitter.BreakApart();
    // Each piece takes at most one case-insensitive match out of the available list. Pieces
    // missing from the preferences still count as selected: "Merlot, Syrah" with available
    // [Cabernet, merlot] leaves [Cabernet] available and [Merlot, Syrah] selected.
    for (const QString &piece : splitter.StringList()) {
        for (qsizetype index = 0; index < available.size(); ++index) {
            if (available[index].compare(piece, Qt::CaseInsensitive) == 0) {
                available.removeAt(index);
                break;
            }
        }
        selected.append(piece);
    }
    m_grapeVarietiesPicker->SetAvailableItems(available);
    m_grapeVarietiesPicker->SetSelectedItems(selected);

    if (m_prompter.RunModal(*m_grapeVarietiesPicker) != QDialog::Accepted)
        return;
    // Cancelling leaves the field unchanged; accepting rewrites it from the picker's selection.
    m_grapeVarieties->setText(
        m_grapeVarietiesPicker->SelectedItems().join(kGrapeVarietiesSeparator));
}

void WineEditor::OpenNotesLink() {
    const QString link = FindLinkInText(m_notes->text());
    // Nothing is opened unless a link is found and IsWebAddress accepts it.
    if (link.isEmpty() || !IsWebAddress(link))
        return;
    m_linkOpener(link);
}

void WineEditor::NotesEditDblClick() {
    OpenNotesLink();
}

void WineEditor::NotesEditClick() {
    if (m_notesHandPointer)
        OpenNotesLink();
}

bool WineEditor::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_appellationPickerButton || watched == m_grapeVarietiesPickerButton) {
        auto *button = static_cast<QToolButton *>(watched);
        if (event->type() == QEvent::KeyPress) {
            // Enter on a focused picker button opens its picker, as on any focused button,
            // instead of pressing the dialog's default button.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                button->click();
                // The key is consumed so the dialog's default button does not also react.
                return true;
            }
        } else if (event->type() == QEvent::Paint && button == m_grapeVarietiesPickerButton &&
                   button->hasFocus()) {
            // The field's button draws only its icon; the focus frame goes under it.
            QStylePainter painter(button);
            QStyleOptionFocusRect frame;
            frame.initFrom(button);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
        }
    }
    if (watched == m_sweetness && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        // The choice is blanked and the key consumed, so the list itself never handles it.
        m_sweetness->setCurrentIndex(-1);
        return true;
    }
    if ((watched == m_producer->lineEdit() || watched == m_appellation->lineEdit()) &&
        event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Every key press rewrites the flag, so only a deletion immediately before the text change
        // suppresses completion. The key still reaches the field.
        m_suppressCompletion = key == Qt::Key_Backspace || key == Qt::Key_Delete;
    }
    if (watched == m_notes) {
        // A double-click also delivers its first click, which has opened the link already when
        // the hand pointer is on; the release that ends the double-click is no further click.
        if (event->type() == QEvent::MouseButtonDblClick) {
            if (!m_notesHandPointer)
                NotesEditDblClick();
            m_notesDoubleClicked = true;
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            if (!m_notesDoubleClicked)
                NotesEditClick();
            // The flag covers exactly one release: the one that ends the double-click.
            m_notesDoubleClicked = false;
        }
    }
    // Events not consumed above continue to the base handling.
    return QDialog::eventFilter(watched, event);
}

void WineEditor::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // The producer list is disabled outside editing mode, so focus then stays where the base
    // handling put it.
    if (m_producer->isEnabled())
        m_producer->setFocus();
}
