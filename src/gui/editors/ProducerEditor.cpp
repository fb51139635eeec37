/*
 * Extends the reference editor for a Producers row with Winemakers and Notes fields, which follow
 * the shared cells as cells 3 and 4. A web address found in Notes can be opened through a
 * replaceable opener, which by default asks the desktop and reports a failure. An event filter on
 * the Notes field turns left-button releases and double-clicks into clicks. With the hand pointer
 * a single click opens the link; without it only a double-click does.
 */
#include "editors/ProducerEditor.h"

#include "desktop/WindowRoutines.h"
#include "text/LinkText.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>

ProducerEditor::ProducerEditor(Prompter &prompter, QWidget *parent)
    : ReferenceRecordEditor(prompter,
                            {.dialogName = QStringLiteral("ProducerEditor"),
                             .keyName = QStringLiteral("ProducerEdit"),
                             .keyLabel = tr("&Producer :"),
                             .referenceLine = tr("Producer referenced by 0 bottle(s)"),
                             .keyMissing = tr("The producer value must be non-empty.")},
                            parent),
      m_winemakersEdit(new QLineEdit(this)), m_notesEdit(new QLineEdit(this)) {
    m_winemakersEdit->setObjectName(QStringLiteral("WinemakersEdit"));
    m_notesEdit->setObjectName(QStringLiteral("NotesEdit"));
    AddWideField(tr("&Winemakers :"), m_winemakersEdit);
    AddWideField(tr("&Notes : "), m_notesEdit);
    // Without the filter, clicks on Notes would never reach NotesEditClick or NotesEditDblClick.
    m_notesEdit->installEventFilter(this);
    // The default opener keeps a reference to the prompter, which must outlive the editor.
    m_openLink = [this, &prompter](const QString &link) {
        ExecuteFileOrReport(this, prompter, link);
    };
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

QStringList ProducerEditor::Values() const {
    // The base cells come first, then Winemakers and Notes, so a full row gives five values.
    return ReferenceRecordEditor::Values() + QStringList{Winemakers(), Notes()};
}

void ProducerEditor::SetValues(const QStringList &cells) {
    ReferenceRecordEditor::SetValues(cells);
    // value() gives an empty string past the end, so a three-cell list clears both extra fields.
    SetWinemakers(cells.value(3));
    SetNotes(cells.value(4));
}

void ProducerEditor::SetEditable(bool editable) {
    ReferenceRecordEditor::SetEditable(editable);
    m_winemakersEdit->setReadOnly(!editable);
    m_notesEdit->setReadOnly(!editable);
    // ApplyNotesCursor runs after setReadOnly so the hand pointer is set again.
    ApplyNotesCursor(); // setReadOnly may reset the field's cursor
}

void ProducerEditor::SetNotesHandPointer(bool hand) {
    // Remembered so that SetEditable can apply it again and the click handling can test it.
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
    // A found link that is not a web address yields an empty string, so nothing is opened.
    return IsWebAddress(link) ? link : QString();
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
    // Nothing happens without a web link or with the opener cleared through SetLinkOpener.
    if (!link.isEmpty() && m_openLink)
        m_openLink(link);
}

bool ProducerEditor::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_notesEdit)
        return ReferenceRecordEditor::eventFilter(watched, event);
    // With the hand pointer, a double-click goes: release, which opens the link; double-click
    // event, which sets the flag without opening; release, which clears the flag. Without the hand
    // pointer, the first release does nothing and the double-click event opens the link.
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // With the hand pointer the first click of the pair has already opened the link.
        m_notesDoubleClicked = true;
        if (!m_notesHandPointer)
            NotesEditDblClick();
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (m_notesDoubleClicked)
            m_notesDoubleClicked = false; // the release that ends a double-click
        else
            NotesEditClick();
    }
    // Every event is passed on, so the field keeps its normal selection and editing.
    return ReferenceRecordEditor::eventFilter(watched, event);
}
