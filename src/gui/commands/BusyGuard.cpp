/*
 * Pairs BeginBusy in the constructor with EndBusy for the same kind in the destructor. Step shows
 * progress, then lets the window answer.
 */
#include "commands/BusyGuard.h"

BusyGuard::BusyGuard(WindowStatus &window, BusyKind kind, const QString &statusText)
    : m_window(window), m_kind(kind) {
    m_window.BeginBusy(kind, statusText);
}

BusyGuard::~BusyGuard() {
    m_window.EndBusy(m_kind);
}

bool BusyGuard::Step(qint64 done, qint64 total) {
    m_window.ShowProgress(done, total);
    return m_window.LetWindowAnswer();
}
