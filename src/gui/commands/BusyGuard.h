#pragma once

#include "commands/WindowStatus.h"

// Long work in a window, held for the lifetime of the guard: the busy cursor, the disabled tool
// bar and commands, the status text and the progress bar are set when it starts and restored
// when it ends, on every way out of the command.
class BusyGuard {
public:
    BusyGuard(WindowStatus &window, BusyKind kind, const QString &statusText);
    ~BusyGuard();
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

    // Steps the progress bar and lets the window answer; false when the user asked to stop.
    bool Step(qint64 done, qint64 total);

private:
    WindowStatus &m_window;
    BusyKind m_kind;
};
