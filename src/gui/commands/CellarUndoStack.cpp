#include "commands/CellarUndoStack.h"

#include "cellar/Cellar.h"

namespace {

// One step: the journal that reverses it while it is done, the one that redoes it while it is
// undone. The change itself happened before the step was pushed.
class CellarUndoCommand : public QUndoCommand {
public:
    CellarUndoCommand(Cellar &cellar, CellarJournal journal, const QString &text)
        : QUndoCommand(text), m_cellar(cellar), m_journal(std::move(journal)) {}

    void undo() override { m_journal = m_journal.ApplyTo(m_cellar); }
    void redo() override {
        if (m_pushed)
            m_journal = m_journal.ApplyTo(m_cellar);
        m_pushed = true;
    }

private:
    Cellar &m_cellar;
    CellarJournal m_journal;
    bool m_pushed = false;
};

} // namespace

CellarUndoStack::CellarUndoStack(Cellar &cellar, QObject *parent)
    : QObject(parent), m_cellar(cellar) {
    m_stack.setUndoLimit(kStepLimit);
    m_cellar.SetJournal(&m_pending);
    connect(&m_stack, &QUndoStack::indexChanged, this, &CellarUndoStack::Changed);
}

CellarUndoStack::~CellarUndoStack() {
    if (m_cellar.Journal() == &m_pending)
        m_cellar.SetJournal(nullptr);
}

void CellarUndoStack::Commit(const QString &text) {
    if (m_pending.IsEmpty())
        return;
    m_stack.push(new CellarUndoCommand(m_cellar, std::exchange(m_pending, CellarJournal()), text));
}

void CellarUndoStack::BeginNewDocument() {
    m_cellar.SetJournal(nullptr);
}

void CellarUndoStack::EndNewDocument(bool replaced) {
    m_cellar.SetJournal(&m_pending);
    if (!replaced)
        return;
    m_pending = CellarJournal();
    m_stack.clear();
    m_stack.setClean();
    emit Changed();
}

void CellarUndoStack::Undo() {
    // A change not yet committed would stand between the tables and the step.
    Commit(tr("Change"));
    m_stack.undo();
}

void CellarUndoStack::Redo() {
    if (!m_pending.IsEmpty()) {
        // Something changed after the undo: the steps that were undone no longer fit.
        Commit(tr("Change"));
        return;
    }
    m_stack.redo();
}
