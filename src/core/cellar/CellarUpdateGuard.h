#pragma once

#include "Cellar.h"

// Keeps the three tables of a cellar in one bulk update for as long as it lives, so that the
// views refresh once however the work ends.
class CellarUpdateGuard {
public:
    explicit CellarUpdateGuard(Cellar &cellar) : m_cellar(cellar) { m_cellar.BeginUpdate(); }
    ~CellarUpdateGuard() { m_cellar.EndUpdate(); }
    CellarUpdateGuard(const CellarUpdateGuard &) = delete;
    CellarUpdateGuard &operator=(const CellarUpdateGuard &) = delete;

private:
    Cellar &m_cellar;
};
