/*
 * Keeps the message as a QString beside the copy that what() returns.
 */
#include "ERegistryEnhanced.h"

ERegistryEnhanced::ERegistryEnhanced(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message) {}
