#pragma once

#include "editors/ReferenceRecordEditor.h"

#include <functional>

// The editor of a Producers row: the shared reference fields, then Winemakers and Notes. A
// web address in the notes can be opened from the field.
class ProducerEditor : public ReferenceRecordEditor {
    Q_OBJECT
public:
    // Opens a link found in the notes; the desktop's default program unless a test replaces it,
    // and a link the desktop cannot open is reported with its address.
    using LinkOpener = std::function<void(const QString &link)>;

    explicit ProducerEditor(Prompter &prompter, QWidget *parent = nullptr);

    QString Producer() const { return Key(); }
    void SetProducer(const QString &text) { SetKey(text); }
    QString Winemakers() const;
    void SetWinemakers(const QString &text);
    QString Notes() const;
    void SetNotes(const QString &text);

    // The five cells of a Producers row, in column order.
    QStringList Values() const override;
    void SetValues(const QStringList &cells) override;

    void SetEditable(bool editable) override;
    // The hand pointer makes a single click on the notes open their link.
    void SetNotesHandPointer(bool hand);
    bool NotesHandPointer() const;
    void SetLinkOpener(LinkOpener opener);

    // The web address (http or https) that a click on notes with this text opens, or empty.
    static QString WebLinkInNotes(const QString &notes);

public slots:
    // A single click opens the notes' link only while the hand pointer shows.
    void NotesEditClick();
    void NotesEditDblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OpenNotesLink();
    void ApplyNotesCursor();

    QLineEdit *m_winemakersEdit;
    QLineEdit *m_notesEdit;
    LinkOpener m_openLink;
    bool m_notesHandPointer = false;
    bool m_notesDoubleClicked = false;
};
