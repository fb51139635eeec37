#pragma once

#include "RegistryBackend.h"

#include <memory>

// The settings store's backend on this platform: the system registry on Windows, the per-user
// settings file elsewhere.
std::shared_ptr<RegistryBackend> CreateNativeRegistryBackend();
