/*
 * The backend's destructor, and the key-path splitter that every backend shares.
 */
#include "RegistryBackend.h"

RegistryBackend::~RegistryBackend() = default;

QStringList RegistryBackend::SplitKeyPath(const QString &keyPath) {
    return keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}
