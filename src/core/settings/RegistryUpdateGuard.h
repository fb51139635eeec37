#pragma once

#include "RegistryBackend.h"

// Keeps a backend in one update for the lifetime of the guard.
class RegistryUpdateGuard {
public:
    explicit RegistryUpdateGuard(RegistryBackend &backend) : m_backend(backend) {
        m_backend.BeginUpdate();
    }
    ~RegistryUpdateGuard() { m_backend.EndUpdate(); }
    RegistryUpdateGuard(const RegistryUpdateGuard &) = delete;
    RegistryUpdateGuard &operator=(const RegistryUpdateGuard &) = delete;

private:
    RegistryBackend &m_backend;
};
