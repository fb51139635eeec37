#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The kinds of registry data the settings store reads and writes; Other stands for any kind it
// does not handle (a multi-string, a 64-bit integer ...), kept with its raw bytes.
enum class RegistryValueKind { None, String, ExpandString, DWord, Binary, Other };

// One value of a registry key: its kind and data. A default-constructed value is "missing".
struct RegistryValue {
    RegistryValueKind kind = RegistryValueKind::None;
    QString text;          // String and ExpandString
    quint32 number = 0;    // DWord
    QByteArray bytes;      // Binary and Other
    quint32 otherType = 0; // the native type number of an Other value

    bool IsMissing() const { return kind == RegistryValueKind::None; }
    bool IsText() const {
        return kind == RegistryValueKind::String || kind == RegistryValueKind::ExpandString;
    }

    static RegistryValue String(const QString &text) {
        RegistryValue value;
        value.kind = RegistryValueKind::String;
        value.text = text;
        return value;
    }
    static RegistryValue ExpandString(const QString &text) {
        RegistryValue value;
        value.kind = RegistryValueKind::ExpandString;
        value.text = text;
        return value;
    }
    static RegistryValue DWord(quint32 number) {
        RegistryValue value;
        value.kind = RegistryValueKind::DWord;
        value.number = number;
        return value;
    }
    static RegistryValue Binary(const QByteArray &bytes) {
        RegistryValue value;
        value.kind = RegistryValueKind::Binary;
        value.bytes = bytes;
        return value;
    }
    static RegistryValue Other(quint32 type, const QByteArray &bytes) {
        RegistryValue value;
        value.kind = RegistryValueKind::Other;
        value.otherType = type;
        value.bytes = bytes;
        return value;
    }

    friend bool operator==(const RegistryValue &a, const RegistryValue &b) {
        return a.kind == b.kind && a.text == b.text && a.number == b.number && a.bytes == b.bytes &&
               a.otherType == b.otherType;
    }
};
