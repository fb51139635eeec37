#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class Prompter;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The dialog in which one row of the Producers table is entered, changed or shown read-only.
// The commands choose the mode, fill the controls and read them back; everything but exec()
// works on a dialog that is never shown, so it can be filled, checked and read headless.
class ProducerEditor : public QDialog {
    Q_OBJECT
public:
    // Opens a link found in the notes; the desktop's default program unless a test replaces it.
    using LinkOpener = std::function<void(const QString &link)>;

    explicit ProducerEditor(Prompter &prompter, QWidget *parent = nullptr);

    QString Producer() const;
    void SetProducer(const QString &text);
    QString Region() const;
    void SetRegion(const QString &text);
    // The chosen entry, or the empty text when none is chosen.
    QString Country() const;
    // Chooses the first entry equal to the text, letter case ignored; blank when there is none.
    void SetCountry(const QString &text);
    QString Winemakers() const;
    void SetWinemakers(const QString &text);
    QString Notes() const;
    void SetNotes(const QString &text);

    // The five cells of a Producers row, in column order.
    QStringList Values() const;
    void SetValues(const QStringList &cells);

    // Replaces the country entries; the list keeps them sorted and shows blank afterwards.
    void SetCountries(const QStringList &countries);
    QStringList Countries() const;

    // Editing: text fields writable and the country list enabled; otherwise read-only/disabled.
    void SetEditable(bool editable);
    bool IsEditable() const;
    void SetReferenceLine(const QString &text);
    QString ReferenceLine() const;
    void SetReferenceLineVisible(bool visible);
    void SetOKVisible(bool visible);
    // Cancel becomes the default button (Enter closes); otherwise OK is.
    void SetCancelDefault(bool cancelDefault);
    // The hand pointer makes a single click on the notes open their link.
    void SetNotesHandPointer(bool hand);
    bool NotesHandPointer() const;
    void SetLinkOpener(LinkOpener opener);

    // The web address (http or https) that a click on notes with this text opens, or empty.
    static QString WebLinkInNotes(const QString &notes);

    // Shows the dialog modally: QDialog::Accepted for OK, QDialog::Rejected for Cancel.
    int ShowModal();

public slots:
    // What OK does: checks Producer, Region and Country in that order, reports the first empty
    // one and stays open, else closes with OK. True when the dialog was accepted.
    bool OKButtonClick();
    // A single click opens the notes' link only while the hand pointer shows.
    void NotesEditClick();
    void NotesEditDblClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OpenNotesLink();
    void ApplyNotesCursor();

    Prompter &m_prompter;
    QLineEdit *m_producerEdit;
    QLineEdit *m_regionEdit;
    QComboBox *m_countryComboBox;
    QLineEdit *m_winemakersEdit;
    QLineEdit *m_notesEdit;
    QLabel *m_referenceCountLabel;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    LinkOpener m_openLink;
    bool m_notesHandPointer = false;
    bool m_notesDoubleClicked = false;
};
