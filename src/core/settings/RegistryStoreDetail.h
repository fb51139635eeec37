#pragma once

#include "RegistryValue.h"

#include <QString>

#include <optional>

// Small readings of stored values shared by the parts of the settings store.
namespace registry_detail {

inline std::optional<int> DecimalInteger(const QString &text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The text Search and SaveKeyContentToFile see in a value.
inline std::optional<QString> DataAsText(const RegistryValue &value) {
    switch (value.kind) {
    case RegistryValueKind::String:
    case RegistryValueKind::ExpandString:
        return value.text;
    case RegistryValueKind::DWord:
        return QString::number(qint32(value.number));
    default:
        return std::nullopt;
    }
}

} // namespace registry_detail
