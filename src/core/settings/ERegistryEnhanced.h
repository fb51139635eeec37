#pragma once

#include <QString>

#include <stdexcept>

// Raised by the settings store, only when its RaiseExceptions property is set.
class ERegistryEnhanced : public std::runtime_error {
public:
    explicit ERegistryEnhanced(const QString &message);

    QString Message() const { return m_message; }

private:
    QString m_message;
};
