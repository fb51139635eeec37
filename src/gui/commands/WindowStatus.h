#pragma once

#include "cellar/CellarColumn.h"

#include <QString>

class QWidget;

// The kinds of long work a window shows while it runs.
enum class BusyKind {
    // Opening a document: busy cursor, tool bar disabled, the window repaints but takes no input.
    Opening,
    // Saving a document: busy cursor and progress.
    Saving,
    // An import or export: every command waits, and a click on a table asks whether to stop.
    Processing,
};

// What the commands may ask of the window they run in: the document's path and modified mark,
// the title and status bar, the pages, and the busy state of long work (through BusyGuard). The
// commands never see the window itself.
class WindowStatus {
public:
    virtual ~WindowStatus() = default;

    virtual bool Modified() const = 0;
    virtual void SetModified(bool modified) = 0;
    virtual QString CurrentDocumentPath() const = 0;
    virtual void SetCurrentDocumentPath(const QString &path) = 0;

    // Refreshes the title, the status bar's counts and every command's enabled state.
    virtual void UpdateStatusBar() = 0;
    virtual void ShowPage(CellarTableKind kind) = 0;
    virtual CellarTableKind ActivePage() const = 0;
    // Shows the page of the table with the row selected and scrolled into view.
    virtual void ShowRow(CellarTableKind kind, int row) = 0;
    // The window that the commands' own dialogs belong to.
    virtual QWidget *DialogParent() = 0;
    // Steps the progress bar; a total of 0 shows work of unknown length.
    virtual void ShowProgress(qint64 done, qint64 total) = 0;

protected:
    friend class BusyGuard;
    virtual void BeginBusy(BusyKind kind, const QString &statusText) = 0;
    // Lets the window repaint, and during an import or export answer clicks; false when the user
    // asked to stop.
    virtual bool LetWindowAnswer() = 0;
    virtual void EndBusy(BusyKind kind) = 0;
};
