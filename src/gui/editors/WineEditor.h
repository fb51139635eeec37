#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class AppellationPicker;
class Cellar;
class GrapeVarietiesPicker;
class Prompter;
class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class WineEditorDateField;
class WineEditorUpDown;
struct Preferences;

// The dialog in which one wine is entered, modified, derived or shown. The wine commands fill
// its controls, choose its mode and read the controls back after OK; the controls are addressed
// by the Wines table's column numbers (WineColumn::), each set and read by the rules of its kind:
// a fixed list chooses its first entry equal to the text ignoring case (else none, shown blank),
// an editable list takes the text as it is, a number field shows its text as it is with the spin
// control at the number the text reads as, and a date field is blank (an empty cell, today's
// date underneath) or shows the date of a "yyyy-mm-dd" cell.
class WineEditor : public QDialog {
    Q_OBJECT
public:
    // Hands a web address from the notes to the desktop, which by default reports, naming it,
    // an address it cannot open.
    using LinkOpener = std::function<void(const QString &)>;

    WineEditor(Cellar &cellar, const Preferences &preferences, Prompter &prompter,
               QWidget *parent = nullptr);
    ~WineEditor() override;

    void SetTitle(const QString &title) { setWindowTitle(title); }

    // Editing mode: text fields writable, lists, spin controls, date fields and picker buttons
    // enabled. Display mode: text fields read-only, every other field control disabled.
    void SetEditingMode(bool editing);
    bool EditingMode() const { return m_editing; }
    void SetJustOpenedVisible(bool visible);
    void SetOKVisible(bool visible);
    // Cancel as the default button makes Enter close the dialog like Escape does.
    void SetCancelDefault(bool cancelDefault);
    // The hand pointer over the notes makes a single click open the link found in them.
    void SetNotesHandPointer(bool hand);
    bool NotesHandPointer() const { return m_notesHandPointer; }

    // The entries of the three filled lists; they are shown sorted, letter case ignored.
    void SetProducerEntries(const QStringList &entries);
    void SetAppellationEntries(const QStringList &entries);
    void SetCountryEntries(const QStringList &entries);
    // Producers and appellations from their tables, countries from those checked in the options.
    void RefillLists();

    // Sets the control of a Wines column by the rule of its kind. Only a date column can fail:
    // a cell that is not a "yyyy-mm-dd" date is refused, the field left as it was, and the
    // returned message names the text. Empty when the control was set.
    QString SetCell(int column, const QString &text);
    // Sets a list control (fixed or editable) to its first entry equal to text ignoring case,
    // leaving it blank when there is none: how the display mode shows producer and appellation.
    void SelectListEntry(int column, const QString &text);
    // What the control of a column reads: the text as shown; a blank date gives "", a shown date
    // "yyyy-mm-dd".
    QString Cell(int column) const;

    // All 19 columns in table order. The dates are checked first, so that a refused row changes
    // no control; producer and appellation are set as editable lists unless listsAsEntries.
    QString SetRowCells(const QStringList &cells, bool listsAsEntries = false);
    QStringList RowCells() const;

    // The starting values of a new wine (with the lists already filled).
    void SetAddDefaults(const QString &topCountry, const QString &topVintage,
                        const QString &topColor);

    // Shows the dialog modally: QDialog::Accepted after a valid OK, else Rejected.
    int Execute();

    // What OK does: the first empty required field is reported and the dialog stays open;
    // otherwise it closes with OK. True when it closed.
    bool AcceptIfValid();

    // The handlers of the dialog's features, public so that tests drive them as the user would.
    void QuantityEditChange();
    void JustOpenedButtonClick();
    void AppellationComboBoxClick();
    void AppellationPickerSpeedButtonClick();
    void GrapeVarietiesButtonedEditRightButtonClick();
    void NotesEditClick();
    void NotesEditDblClick();

    void SetLinkOpener(LinkOpener opener) { m_linkOpener = std::move(opener); }

    AppellationPicker &AppellationPickerDialog() const { return *m_appellationPicker; }
    GrapeVarietiesPicker &GrapeVarietiesPickerDialog() const { return *m_grapeVarietiesPicker; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void CreateControls();
    void CreateLayout();
    void ConnectControls();
    QComboBox *List(int column) const;
    WineEditorDateField *DateField(int column) const;
    QLineEdit *TextField(int column) const;
    void CompleteTypedText(QComboBox *list, const QString &typed);
    void OpenNotesLink();
    void ApplyNotesPointer();

    Cellar &m_cellar;
    const Preferences &m_preferences;
    Prompter &m_prompter;
    AppellationPicker *m_appellationPicker;
    GrapeVarietiesPicker *m_grapeVarietiesPicker;
    LinkOpener m_linkOpener;
    bool m_editing = true;
    bool m_notesHandPointer = false;
    bool m_suppressCompletion = false;
    bool m_notesDoubleClicked = false;
    int m_chosenAppellation = -1;

    QComboBox *m_producer = nullptr;
    QLineEdit *m_cuvee = nullptr;
    QComboBox *m_appellation = nullptr;
    QToolButton *m_appellationPickerButton = nullptr;
    QLineEdit *m_region = nullptr;
    QComboBox *m_country = nullptr;
    QLineEdit *m_vintage = nullptr;
    WineEditorUpDown *m_vintageUpDown = nullptr;
    QComboBox *m_color = nullptr;
    QLineEdit *m_grapeVarieties = nullptr;
    QAction *m_grapeVarietiesButton = nullptr;
    QToolButton *m_grapeVarietiesPickerButton = nullptr; // the field's own button for the action
    QLineEdit *m_quantity = nullptr;
    WineEditorUpDown *m_quantityUpDown = nullptr;
    QComboBox *m_volume = nullptr;
    QComboBox *m_closureType = nullptr;
    WineEditorDateField *m_datePurchased = nullptr;
    QLineEdit *m_locationPurchased = nullptr;
    WineEditorDateField *m_dateOpened = nullptr;
    QLineEdit *m_rating = nullptr;
    WineEditorUpDown *m_ratingUpDown = nullptr;
    QLineEdit *m_drinkBy = nullptr;
    QComboBox *m_sweetness = nullptr;
    QLineEdit *m_alcoholContent = nullptr;
    QLineEdit *m_notes = nullptr;
    QPushButton *m_justOpened = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
