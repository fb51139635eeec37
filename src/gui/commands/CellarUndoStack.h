#pragma once

#include "cellar/CellarJournal.h"

#include <QObject>
#include <QUndoStack>

class Cellar;

// Undo and redo of every change to the tables. A journal stays attached to the cellar, so that
// no change goes unrecorded (a step applied to tables that changed behind its back would put
// rows in the wrong places); each command ends by committing what it changed as one step named
// after it ("Delete 3 Wines"). Opening or starting a document forgets every step.
class CellarUndoStack : public QObject {
    Q_OBJECT
public:
    // At most this many steps are kept; the oldest go first.
    static constexpr int kStepLimit = 100;

    explicit CellarUndoStack(Cellar &cellar, QObject *parent = nullptr);
    ~CellarUndoStack() override;

    // Makes what changed since the last commit one step; nothing when nothing changed.
    void Commit(const QString &text);
    // Replacing the whole document: what changes between the two calls is not recorded. When the
    // document was replaced every step is forgotten and the tables count as unchanged; when it
    // was not (a file that could not be read), the steps stay.
    void BeginNewDocument();
    void EndNewDocument(bool replaced);

    bool CanUndo() const { return m_stack.canUndo(); }
    bool CanRedo() const { return m_stack.canRedo(); }
    QString UndoText() const { return m_stack.undoText(); }
    QString RedoText() const { return m_stack.redoText(); }
    void Undo();
    void Redo();
    // The tables as they are now are the saved document.
    void SetClean() { m_stack.setClean(); }
    // Whether the steps stand where the tables were saved, opened or started.
    bool IsClean() const { return m_stack.isClean(); }

signals:
    // A step was pushed, undone or redone, or the steps were forgotten.
    void Changed();

private:
    Cellar &m_cellar;
    QUndoStack m_stack;
    CellarJournal m_pending;
};
