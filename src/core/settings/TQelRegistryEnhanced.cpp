#include "TQelRegistryEnhanced.h"

#include "ERegistryEnhanced.h"
#include "RegistryFileFormat.h"
#include "RegistryUpdateGuard.h"
#include "SettingsTextFile.h"

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

namespace {

const QString kCountName = QStringLiteral("Count");
const QString kTextName = QStringLiteral("Text");

QString ItemName(int index) {
    return QStringLiteral("Item") + QString::number(index);
}

// A date-time as the registry's 8-byte date: days since 1899-12-30, the time of day as the
// fraction (before that day the fraction counts away from zero, as the format wants).
double DateTimeToDays(const QDate &date, const QTime &time) {
    static const qint64 kEpoch = QDate(1899, 12, 30).toJulianDay();
    const qint64 days = date.isValid() ? date.toJulianDay() - kEpoch : 0;
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QByteArray DoubleBytes(double value) {
    QByteArray bytes(8, Qt::Uninitialized);
    qToLittleEndian(std::bit_cast<quint64>(value), bytes.data());
    return bytes;
}

QByteArray Binary32Bytes(quint32 value, TBinaryType binaryType) {
    QByteArray bytes(4, Qt::Uninitialized);
    if (binaryType == TBinaryType::btBinary32BitMax)
        qToBigEndian(value, bytes.data());
    else
        qToLittleEndian(value, bytes.data());
    return bytes;
}

// Splits like the program's field splitter with empty fields dropped: the separator matches
// without regard to case when it is made of letters only; an empty separator never matches.
QStringList BreakApartFields(const QString &text, const QString &separator) {
    QStringList fields;
    if (separator.isEmpty()) {
        if (!text.isEmpty())
            fields.append(text);
        return fields;
    }
    const bool lettersOnly =
        std::all_of(separator.begin(), separator.end(), [](QChar c) { return c.isLetter(); });
    const Qt::CaseSensitivity cs = lettersOnly ? Qt::CaseInsensitive : Qt::CaseSensitive;
    qsizetype start = 0;
    for (qsizetype at = text.indexOf(separator, start, cs); at >= 0;
         at = text.indexOf(separator, start, cs)) {
        if (at > start)
            fields.append(text.mid(start, at - start));
        start = at + separator.size();
    }
    if (start < text.size())
        fields.append(text.mid(start));
    return fields;
}

bool SameKeyPath(const QString &a, const QString &b) {
    const QStringList first = RegistryBackend::SplitKeyPath(a);
    const QStringList second = RegistryBackend::SplitKeyPath(b);
    if (first.size() != second.size())
        return false;
    for (qsizetype i = 0; i < first.size(); ++i) {
        if (first.at(i).compare(second.at(i), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

std::optional<int> DecimalInteger(const QString &text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The text Search and SaveKeyContentToFile see in a value.
std::optional<QString> DataAsText(const RegistryValue &value) {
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

struct KeySnapshot {
    QString name;
    QList<std::pair<QString, RegistryValue>> values;
    std::vector<KeySnapshot> subKeys;
};

KeySnapshot TakeSnapshot(RegistryBackend &backend, TRootKey root, const QString &keyPath) {
    KeySnapshot snapshot;
    for (const QString &name : backend.ValueNames(root, keyPath))
        snapshot.values.append({name, backend.ReadValue(root, keyPath, name)});
    for (const QString &name : backend.SubKeyNames(root, keyPath)) {
        snapshot.subKeys.push_back(TakeSnapshot(backend, root, keyPath + QLatin1Char('\\') + name));
        snapshot.subKeys.back().name = name;
    }
    return snapshot;
}

void WriteSnapshot(RegistryBackend &backend, TRootKey root, const QString &keyPath,
                   const KeySnapshot &snapshot) {
    if (!backend.CreateKey(root, keyPath))
        return;
    for (const auto &[name, value] : snapshot.values)
        backend.WriteValue(root, keyPath, name, value);
    for (const KeySnapshot &subKey : snapshot.subKeys)
        WriteSnapshot(backend, root, keyPath + QLatin1Char('\\') + subKey.name, subKey);
}

QString RegQuoted(const QString &text) {
    QString out = text;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

bool HasControlCharacter(const QString &text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; });
}

QString RegHexBytes(const QByteArray &bytes) {
    return QString::fromLatin1(bytes.toHex(','));
}

void AppendRegKey(RegistryBackend &backend, TRootKey root, const QStringList &pieces, bool utf8,
                  QString &out, bool &needsUtf8) {
    const QString keyPath = pieces.join(QLatin1Char('\\'));
    out += QLatin1String("\r\n[") + RegistryFileFormat::RootName(root);
    if (!pieces.isEmpty())
        out += QLatin1Char('\\') + keyPath;
    out += QLatin1String("]\r\n");
    for (const QString &name : backend.ValueNames(root, keyPath)) {
        const RegistryValue value = backend.ReadValue(root, keyPath, name);
        const auto textBytes = [&](const QString &text) {
            needsUtf8 = needsUtf8 || SettingsTextFile::NeedsUtf8(text);
            return RegHexBytes(SettingsTextFile::EncodeWith(text, utf8) + '\0');
        };
        needsUtf8 = needsUtf8 || SettingsTextFile::NeedsUtf8(name);
        QString line = name.isEmpty() ? QStringLiteral("@") : RegQuoted(name);
        line += QLatin1Char('=');
        switch (value.kind) {
        case RegistryValueKind::String:
            if (HasControlCharacter(value.text)) {
                line += QLatin1String("hex(1):") + textBytes(value.text);
            } else {
                needsUtf8 = needsUtf8 || SettingsTextFile::NeedsUtf8(value.text);
                line += RegQuoted(value.text);
            }
            break;
        case RegistryValueKind::ExpandString:
            line += QLatin1String("hex(2):") + textBytes(value.text);
            break;
        case RegistryValueKind::DWord:
            line += QStringLiteral("dword:%1").arg(value.number, 8, 16, QLatin1Char('0'));
            break;
        case RegistryValueKind::Binary:
            line += QLatin1String("hex:") + RegHexBytes(value.bytes);
            break;
        case RegistryValueKind::Other:
            line +=
                QStringLiteral("hex(%1):").arg(value.otherType, 0, 16) + RegHexBytes(value.bytes);
            break;
        case RegistryValueKind::None:
            continue;
        }
        out += line + QLatin1String("\r\n");
    }
    for (const QString &subKey : backend.SubKeyNames(root, keyPath))
        AppendRegKey(backend, root, QStringList(pieces) << subKey, utf8, out, needsUtf8);
}

// The obfuscation key stream: a linear congruential generator seeded from both parameters.
quint32 ObfuscationSeed(const QString &baseKey, qint32 decryptKey) {
    quint32 hash = 2166136261u;
    for (QChar c : baseKey) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    return hash ^ quint32(decryptKey);
}

quint16 NextObfuscationKey(quint32 &state, const QString &baseKey, qsizetype index) {
    state = state * 1103515245u + 12345u;
    quint16 key = quint16(state >> 16);
    if (!baseKey.isEmpty())
        key ^= baseKey.at(index % baseKey.size()).unicode();
    return key;
}

} // namespace

TQelRegistryEnhanced::TQelRegistryEnhanced(std::shared_ptr<RegistryBackend> backend)
    : m_backend(std::move(backend)) {}

QString TQelRegistryEnhanced::NormalisePath(const QString &path) {
    if (path.isEmpty() || path == QLatin1String("\\"))
        return {};
    QString normalised = path;
    if (normalised.endsWith(QLatin1Char('\\')))
        normalised.chop(1);
    if (!normalised.startsWith(QLatin1Char('\\')))
        normalised.prepend(QLatin1Char('\\'));
    return normalised;
}

QString TQelRegistryEnhanced::FullKeyPath(const QString &ASubKey) const {
    return NormalisePath(m_key) + NormalisePath(ASubKey);
}

TQelRegistryEnhanced::ValueLocation TQelRegistryEnhanced::LocateValue(const QString &AValue) const {
    QStringList pieces = AValue.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return {NormalisePath(m_key), AValue};
    const QString name = pieces.takeLast();
    return {NormalisePath(m_key) + QLatin1Char('\\') + pieces.join(QLatin1Char('\\')), name};
}

// The registry refuses reads through a key opened for writing only, and writes through one
// opened for reading; the store asks for no more than its Access allows.
bool TQelRegistryEnhanced::CanRead() const {
    return m_access != TAccess::kWrite;
}

bool TQelRegistryEnhanced::CanWrite() const {
    return m_access == TAccess::kAllAccess || m_access == TAccess::kWrite;
}

void TQelRegistryEnhanced::Raise(ErrorKind kind) const {
    const bool french = m_langType == TLangType::ltFrench;
    switch (kind) {
    case ErrorKind::UnknownDataType:
        throw ERegistryEnhanced(french ? QStringLiteral(u"Type de donnée inconnu.")
                                       : QStringLiteral("Unknown data type."));
    case ErrorKind::CantOpenFile:
        throw ERegistryEnhanced(french ? QStringLiteral(u"Impossible d'ouvrir le fichier.")
                                       : QStringLiteral("Can't open file."));
    }
    throw ERegistryEnhanced(QString());
}

void TQelRegistryEnhanced::RaiseIfAsked(ErrorKind kind) const {
    if (m_raiseExceptions)
        Raise(kind);
}

RegistryValue TQelRegistryEnhanced::ReadAt(const ValueLocation &location) {
    if (m_key.isEmpty() || !CanRead())
        return {};
    return m_backend->ReadValue(m_rootKey, location.keyPath, location.name);
}

bool TQelRegistryEnhanced::WriteAt(const ValueLocation &location, const RegistryValue &value) {
    if (m_key.isEmpty() || !CanWrite())
        return false;
    return m_backend->CreateKey(m_rootKey, location.keyPath) &&
           m_backend->WriteValue(m_rootKey, location.keyPath, location.name, value);
}

std::optional<QString> TQelRegistryEnhanced::ReadTextAt(const ValueLocation &location) {
    const RegistryValue value = ReadAt(location);
    if (value.IsText())
        return value.text;
    if (value.kind == RegistryValueKind::DWord)
        return QString::number(qint32(value.number));
    return std::nullopt;
}

std::optional<qint32> TQelRegistryEnhanced::ReadIntegerAt(const ValueLocation &location) {
    const RegistryValue value = ReadAt(location);
    if (value.kind == RegistryValueKind::DWord)
        return qint32(value.number);
    return std::nullopt;
}

// ---- Single values -------------------------------------------------------------------------

bool TQelRegistryEnhanced::KeyExists(const QString &ASubKey) {
    return m_backend->KeyExists(m_rootKey, FullKeyPath(ASubKey));
}

bool TQelRegistryEnhanced::ValueExists(const QString &AValue) {
    if (!CanRead())
        return false;
    const ValueLocation location = LocateValue(AValue);
    return m_backend->ValueExists(m_rootKey, location.keyPath, location.name);
}

void TQelRegistryEnhanced::SetValue(const QString &AValue, const QVariant &AValueData) {
    if (m_key.isEmpty())
        return;
    const int type = AValueData.typeId();
    const bool unsigned64 =
        type == QMetaType::ULongLong || (type == QMetaType::ULong && sizeof(unsigned long) == 8);
    std::optional<RegistryValue> value;
    switch (type) {
    case QMetaType::Bool:
        value = RegistryValue::DWord(AValueData.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        value = RegistryValue::DWord(quint32(AValueData.toLongLong()));
        break;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
        if (!unsigned64)
            value = RegistryValue::DWord(quint32(AValueData.toULongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        value = RegistryValue::Binary(DoubleBytes(AValueData.toDouble()));
        break;
    case QMetaType::QDateTime: {
        const QDateTime dateTime = AValueData.toDateTime();
        value =
            RegistryValue::Binary(DoubleBytes(DateTimeToDays(dateTime.date(), dateTime.time())));
        break;
    }
    case QMetaType::QDate:
        value = RegistryValue::Binary(DoubleBytes(DateTimeToDays(AValueData.toDate(), QTime())));
        break;
    case QMetaType::QTime:
        value = RegistryValue::Binary(DoubleBytes(DateTimeToDays(QDate(), AValueData.toTime())));
        break;
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QByteArray: {
        // An 8-bit string is text in the system's code page.
        const QString text = type == QMetaType::QByteArray
                                 ? QString::fromLocal8Bit(AValueData.toByteArray())
                                 : AValueData.toString();
        value = RegistryValue::String(
            m_binaryType == TBinaryType::btEncryptString ? ObfuscateString(text) : text);
        break;
    }
    default:
        break;
    }
    if (!value) {
        // A kind without a registry kind of its own is written as BinaryType says.
        if (m_binaryType == TBinaryType::btExpandString) {
            value = RegistryValue::ExpandString(AValueData.toString());
        } else if (m_binaryType == TBinaryType::btBinary32BitMax ||
                   m_binaryType == TBinaryType::btBinary32BitMin) {
            bool ok = unsigned64;
            const quint32 number = unsigned64 ? quint32(AValueData.toULongLong())
                                              : quint32(AValueData.toLongLong(&ok));
            if (ok)
                value = RegistryValue::Binary(Binary32Bytes(number, m_binaryType));
        }
    }
    if (!value) {
        RaiseIfAsked(ErrorKind::UnknownDataType);
        return;
    }
    WriteAt(LocateValue(AValue), *value);
}

void TQelRegistryEnhanced::SetTypedValue(const QString &AValue, const QVariant &AValueData,
                                         TBinaryType ABinaryType) {
    // The caller's own BinaryType comes back afterwards, also when SetValue throws.
    const TBinaryType previous = std::exchange(m_binaryType, ABinaryType);
    try {
        SetValue(AValue, AValueData);
    } catch (...) {
        m_binaryType = previous;
        throw;
    }
    m_binaryType = previous;
}

QVariant TQelRegistryEnhanced::ReadVariantAt(const ValueLocation &location,
                                             const QVariant &defaultValue, bool forGetValue) {
    const RegistryValue value = ReadAt(location);
    switch (value.kind) {
    case RegistryValueKind::None:
        return defaultValue;
    case RegistryValueKind::String:
        if (m_binaryType == TBinaryType::btEncryptString) {
            const auto revealed = RevealString(value.text);
            return revealed ? QVariant(*revealed) : defaultValue;
        }
        return value.text;
    case RegistryValueKind::ExpandString:
        return value.text;
    case RegistryValueKind::DWord:
        return qint32(value.number);
    case RegistryValueKind::Binary: {
        // The bytes go through the fixed buffer only when they fit in it.
        const qsizetype size = value.bytes.size();
        const bool fits = size <= kBinaryBufferSize;
        if (fits && size > 0)
            std::memcpy(m_binaryBuffer.data(), value.bytes.constData(), size_t(size));
        if (!forGetValue)
            return int(size);
        if (!fits || (m_binaryType != TBinaryType::btBinary32BitMax &&
                      m_binaryType != TBinaryType::btBinary32BitMin))
            return defaultValue;
        const qsizetype count = std::min<qsizetype>(size, 4);
        quint32 number = 0;
        for (qsizetype i = 0; i < count; ++i) {
            if (m_binaryType == TBinaryType::btBinary32BitMax)
                number = (number << 8) | m_binaryBuffer[size_t(i)];
            else
                number |= quint32(m_binaryBuffer[size_t(i)]) << (8 * i);
        }
        return qint32(number);
    }
    case RegistryValueKind::Other:
        RaiseIfAsked(ErrorKind::UnknownDataType);
        return defaultValue;
    }
    return defaultValue;
}

QVariant TQelRegistryEnhanced::GetValue(const QString &AValue) {
    return ReadVariantAt(LocateValue(AValue), QVariant(), true);
}

QVariant TQelRegistryEnhanced::GetValueDefault(const QString &AValue,
                                               const QVariant &AValueDataDefault) {
    return ReadVariantAt(LocateValue(AValue), AValueDataDefault, false);
}

QVariant TQelRegistryEnhanced::GetTypedValue(const QString &AValue, TBinaryType ABinaryType) {
    const TBinaryType previous = std::exchange(m_binaryType, ABinaryType);
    try {
        const QVariant result = GetValue(AValue);
        m_binaryType = previous;
        return result;
    } catch (...) {
        m_binaryType = previous;
        throw;
    }
}

QVariant TQelRegistryEnhanced::GetTypedValueDefault(const QString &AValue,
                                                    const QVariant &AValueDataDefault,
                                                    TBinaryType ABinaryType) {
    const TBinaryType previous = std::exchange(m_binaryType, ABinaryType);
    try {
        const QVariant result = GetValueDefault(AValue, AValueDataDefault);
        m_binaryType = previous;
        return result;
    } catch (...) {
        m_binaryType = previous;
        throw;
    }
}

bool TQelRegistryEnhanced::DeleteValue(const QString &AValue) {
    if (m_key.isEmpty() || !CanWrite())
        return false;
    const ValueLocation location = LocateValue(AValue);
    return m_backend->DeleteValue(m_rootKey, location.keyPath, location.name);
}

bool TQelRegistryEnhanced::CopyValue(const QString &OldValue, const QString &NewValue) {
    if (m_key.isEmpty() || !CanRead() || !CanWrite())
        return false;
    const RegistryValue value = ReadAt(LocateValue(OldValue));
    if (!value.IsText() && value.kind != RegistryValueKind::DWord)
        return false;
    WriteAt(LocateValue(NewValue), value);
    return ValueExists(NewValue);
}

bool TQelRegistryEnhanced::RenameValue(const QString &OldValue, const QString &NewValue) {
    if (m_key.isEmpty() || !CanRead() || !CanWrite())
        return false;
    const ValueLocation from = LocateValue(OldValue);
    const ValueLocation to = LocateValue(NewValue);
    if (SameKeyPath(from.keyPath, to.keyPath))
        return m_backend->RenameValue(m_rootKey, from.keyPath, from.name, to.name);
    // Across keys: the old value goes only once the copy is there.
    RegistryUpdateGuard update(*m_backend);
    return CopyValue(OldValue, NewValue) &&
           m_backend->DeleteValue(m_rootKey, from.keyPath, from.name);
}

// ---- Keys ----------------------------------------------------------------------------------

void TQelRegistryEnhanced::GetValueNames(const QString &ASubKey, QStringList &AList) {
    AList.clear();
    if (CanRead())
        AList = m_backend->ValueNames(m_rootKey, FullKeyPath(ASubKey));
}

int TQelRegistryEnhanced::CountValueNames(const QString &ASubKey) {
    QStringList names;
    GetValueNames(ASubKey, names);
    return int(names.size());
}

void TQelRegistryEnhanced::GetSubKeys(const QString &ASubKey, QStringList &AList) {
    AList.clear();
    if (CanRead())
        AList = m_backend->SubKeyNames(m_rootKey, FullKeyPath(ASubKey));
}

int TQelRegistryEnhanced::CountSubKeys(const QString &ASubKey) {
    QStringList names;
    GetSubKeys(ASubKey, names);
    return int(names.size());
}

bool TQelRegistryEnhanced::DeleteKey(const QString &AKey) {
    // An empty argument would name Key itself: all the settings are not deleted that way.
    if (m_key.isEmpty() || !CanWrite() || RegistryBackend::SplitKeyPath(AKey).isEmpty())
        return false;
    return m_backend->DeleteKey(m_rootKey, NormalisePath(m_key) + QLatin1Char('\\') + AKey);
}

bool TQelRegistryEnhanced::CopyKey(const QString &OldKey, const QString &NewKey) {
    if (m_key.isEmpty() || !CanRead() || !CanWrite())
        return false;
    const QString from = FullKeyPath(OldKey);
    const QString to = FullKeyPath(NewKey);
    if (m_backend->KeyExists(m_rootKey, to) || !m_backend->KeyExists(m_rootKey, from))
        return false;
    // Taken whole before writing, so that a copy below the key itself stops.
    const KeySnapshot snapshot = TakeSnapshot(*m_backend, m_rootKey, from);
    RegistryUpdateGuard update(*m_backend);
    WriteSnapshot(*m_backend, m_rootKey, to, snapshot);
    return m_backend->KeyExists(m_rootKey, to);
}

bool TQelRegistryEnhanced::RenameKey(const QString &OldKey, const QString &NewKey) {
    if (m_key.isEmpty() || !CanRead() || !CanWrite())
        return false;
    const QString to = FullKeyPath(NewKey);
    if (m_backend->KeyExists(m_rootKey, to))
        return false;
    m_backend->MoveKey(m_rootKey, FullKeyPath(OldKey), to);
    return m_backend->KeyExists(m_rootKey, to);
}

void TQelRegistryEnhanced::SearchKey(const QString &keyPath, const QString &AString,
                                     TSearchOption ASearchOption, bool Recursive) {
    const QStringList subKeys = m_backend->SubKeyNames(m_rootKey, keyPath);
    if (ASearchOption == TSearchOption::opKey) {
        for (const QString &subKey : subKeys) {
            if (subKey.contains(AString, Qt::CaseInsensitive))
                m_entriesFound.append(keyPath + QLatin1Char('\\') + subKey);
        }
    } else {
        const bool byName = ASearchOption != TSearchOption::opData;
        const bool byData = ASearchOption != TSearchOption::opValue;
        for (const QString &name : m_backend->ValueNames(m_rootKey, keyPath)) {
            bool found = byName && name.contains(AString, Qt::CaseInsensitive);
            if (!found && byData) {
                const auto text = DataAsText(m_backend->ReadValue(m_rootKey, keyPath, name));
                found = text && text->contains(AString, Qt::CaseInsensitive);
            }
            if (found)
                m_entriesFound.append(keyPath + QLatin1Char('\\') + name);
        }
    }
    if (Recursive) {
        for (const QString &subKey : subKeys)
            SearchKey(keyPath + QLatin1Char('\\') + subKey, AString, ASearchOption, true);
    }
}

void TQelRegistryEnhanced::Search(const QString &ASubKey, const QString &AString,
                                  TSearchOption ASearchOption, bool Recursive) {
    m_entriesFound.clear();
    if (m_key.isEmpty() || !CanRead())
        return;
    const QString keyPath = FullKeyPath(ASubKey);
    if (m_backend->KeyExists(m_rootKey, keyPath))
        SearchKey(keyPath, AString, ASearchOption, Recursive);
}

// ---- Text files ----------------------------------------------------------------------------

void TQelRegistryEnhanced::SaveKeyContentToFile(const QString &ASubKey, const QString &AFilename,
                                                const QString &ABreakString) {
    if (m_key.isEmpty() || !CanRead())
        return;
    const QString keyPath = FullKeyPath(ASubKey);
    if (!m_backend->KeyExists(m_rootKey, keyPath))
        return;
    QString text;
    for (const QString &name : m_backend->ValueNames(m_rootKey, keyPath)) {
        const RegistryValue value = m_backend->ReadValue(m_rootKey, keyPath, name);
        std::optional<QString> data = DataAsText(value);
        if (!data && value.kind == RegistryValueKind::Binary)
            data = QString::fromLatin1(value.bytes.toHex());
        if (data)
            text += name + ABreakString + *data + QLatin1String("\r\n");
    }
    if (!SettingsTextFile::WriteFile(AFilename, SettingsTextFile::Encode(text)))
        RaiseIfAsked(ErrorKind::CantOpenFile);
}

void TQelRegistryEnhanced::LoadKeyContentFromFile(const QString &ASubKey, const QString &AFilename,
                                                  const QString &ABreakString) {
    if (m_key.isEmpty() || !CanWrite())
        return;
    QString text;
    if (!SettingsTextFile::ReadFile(AFilename, &text)) {
        RaiseIfAsked(ErrorKind::CantOpenFile);
        return;
    }
    const QString keyPath = FullKeyPath(ASubKey);
    RegistryUpdateGuard update(*m_backend);
    if (!m_backend->CreateKey(m_rootKey, keyPath))
        return;
    for (const QString &line : SettingsTextFile::SplitLines(text)) {
        const QStringList fields = BreakApartFields(line, ABreakString);
        if (fields.size() == 2)
            m_backend->WriteValue(m_rootKey, keyPath, fields.at(0),
                                  RegistryValue::String(fields.at(1)));
    }
}

QString TQelRegistryEnhanced::BuildRegFileText(const QString &keyPath, bool utf8, bool *needsUtf8) {
    QString out = QStringLiteral("REGEDIT4\r\n");
    bool needs = false;
    AppendRegKey(*m_backend, m_rootKey, RegistryBackend::SplitKeyPath(keyPath), utf8, out, needs);
    out += QLatin1String("\r\n");
    *needsUtf8 = needs;
    return out;
}

void TQelRegistryEnhanced::ExportKeyToRegFile(const QString &ASubKey, const QString &AFileName) {
    if (m_key.isEmpty() || !CanRead())
        return;
    const QString keyPath = FullKeyPath(ASubKey);
    if (!m_backend->KeyExists(m_rootKey, keyPath))
        return;
    bool needsUtf8 = false;
    QString text = BuildRegFileText(keyPath, false, &needsUtf8);
    QByteArray bytes;
    if (needsUtf8) {
        // Written again so that the bytes of expandable texts are in UTF-8 as well.
        text = BuildRegFileText(keyPath, true, &needsUtf8);
        bytes = QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
    } else {
        bytes = SettingsTextFile::EncodeWith(text, false);
    }
    if (!SettingsTextFile::WriteFile(AFileName, bytes))
        RaiseIfAsked(ErrorKind::CantOpenFile);
}

// ---- Obfuscated strings --------------------------------------------------------------------

void TQelRegistryEnhanced::SetEncryptionParameters(const QString &ABaseKey, qint32 ADecryptKey) {
    m_encryptionBaseKey = ABaseKey;
    m_decryptKey = ADecryptKey;
}

QString TQelRegistryEnhanced::ObfuscateString(const QString &text) const {
    // Each character is mixed with the key stream and the character before it, and written as
    // four hex digits, so that the result is plain text whatever the input.
    quint32 state = ObfuscationSeed(m_encryptionBaseKey, m_decryptKey);
    quint16 previous = 0;
    QString out;
    out.reserve(text.size() * 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const quint16 plain = text.at(i).unicode();
        const quint16 mixed = plain ^ NextObfuscationKey(state, m_encryptionBaseKey, i) ^ previous;
        out += QStringLiteral("%1").arg(mixed, 4, 16, QLatin1Char('0'));
        previous = plain;
    }
    return out.toUpper();
}

std::optional<QString> TQelRegistryEnhanced::RevealString(const QString &text) const {
    if (text.size() % 4 != 0)
        return std::nullopt;
    quint32 state = ObfuscationSeed(m_encryptionBaseKey, m_decryptKey);
    quint16 previous = 0;
    QString out;
    out.reserve(text.size() / 4);
    for (qsizetype i = 0; i < text.size() / 4; ++i) {
        const QStringView group = QStringView(text).mid(i * 4, 4);
        bool ok = std::all_of(group.begin(), group.end(), [](QChar c) {
            return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                   (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                   (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        });
        const quint16 mixed = ok ? quint16(group.toUInt(&ok, 16)) : 0;
        if (!ok)
            return std::nullopt;
        const quint16 plain = mixed ^ NextObfuscationKey(state, m_encryptionBaseKey, i) ^ previous;
        out += QChar(char16_t(plain));
        previous = plain;
    }
    return out;
}

// ---- Layouts -------------------------------------------------------------------------------

bool TQelRegistryEnhanced::RecreateSubKey(const QString &ASubKey) {
    const QString keyPath = FullKeyPath(ASubKey);
    // An empty sub-key is Key itself, which is kept: deleting it would take every setting.
    if (!RegistryBackend::SplitKeyPath(NormalisePath(ASubKey)).isEmpty())
        m_backend->DeleteKey(m_rootKey, keyPath);
    return m_backend->CreateKey(m_rootKey, keyPath);
}

int TQelRegistryEnhanced::ReadListCount(const QString &keyPath) {
    // A missing or damaged "Count" reads as 0, and no count goes beyond the values the key
    // holds, so that a hostile number cannot make the caller loop for ever.
    const qint32 count = ReadIntegerAt({keyPath, kCountName}).value_or(0);
    const qsizetype values = m_backend->ValueNames(m_rootKey, keyPath).size();
    return int(std::clamp<qsizetype>(count, 0, values));
}

void TQelRegistryEnhanced::SetFormInfo(const QString &AValue, const FormPlacement &AForm) {
    QString text = QString::number(AForm.height) + QLatin1String(", ") +
                   QString::number(AForm.left) + QLatin1String(", ") + QString::number(AForm.top) +
                   QLatin1String(", ") + QString::number(AForm.width) + QLatin1String(", ");
    if (AForm.state == TWindowState::wsMaximized)
        text += QLatin1String("wsMaximized");
    else if (AForm.state == TWindowState::wsNormal)
        text += QLatin1String("wsNormal");
    WriteAt(LocateValue(AValue), RegistryValue::String(text));
}

FormInfoResult TQelRegistryEnhanced::GetFormInfo(const QString &AValue, const FormPlacement &AForm,
                                                 const QSize &screenSize, bool CenterDefault,
                                                 bool positionIsDesigned,
                                                 const QString &formClassName) {
    FormInfoResult result{AForm, QString()};
    if (m_key.isEmpty())
        return result;
    const ValueLocation location = LocateValue(AValue);
    if (CanRead() && m_backend->KeyExists(m_rootKey, location.keyPath)) {
        if (!positionIsDesigned) {
            result.warning = QStringLiteral("This warning indicates that position of ") +
                             formClassName + QStringLiteral(" will not be restored as ") +
                             formClassName + QStringLiteral(".Position <> poDesigned.");
        }
        const QString text = ReadTextAt(location).value_or(QString());
        if (!text.isEmpty()) {
            const QStringList pieces = text.split(QStringLiteral(", "));
            if (pieces.size() != 5)
                return result;
            const auto height = DecimalInteger(pieces.at(0));
            const auto left = DecimalInteger(pieces.at(1));
            const auto top = DecimalInteger(pieces.at(2));
            const auto width = DecimalInteger(pieces.at(3));
            // A placement whose numbers do not read counts as none stored.
            if (height && left && top && width) {
                result.placement.height = *height;
                result.placement.left = *left;
                result.placement.top = *top;
                result.placement.width = *width;
                if (pieces.at(4) == QLatin1String("wsMaximized"))
                    result.placement.state = TWindowState::wsMaximized;
                else if (pieces.at(4) == QLatin1String("wsNormal"))
                    result.placement.state = TWindowState::wsNormal;
                return result;
            }
        }
    }
    if (CenterDefault) {
        result.placement.left = (screenSize.width() - result.placement.width) / 2;
        result.placement.top = (screenSize.height() - result.placement.height) / 2;
    }
    return result;
}

void TQelRegistryEnhanced::SetMenu(const QString &ASubKey, const QStringList &AMenu) {
    if (m_key.isEmpty() || !CanWrite())
        return;
    RegistryUpdateGuard update(*m_backend);
    if (!RecreateSubKey(ASubKey))
        return;
    const QString keyPath = FullKeyPath(ASubKey);
    m_backend->WriteValue(m_rootKey, keyPath, kCountName,
                          RegistryValue::DWord(quint32(AMenu.size())));
    for (qsizetype i = 0; i < AMenu.size(); ++i)
        m_backend->WriteValue(m_rootKey, keyPath, ItemName(int(i)),
                              RegistryValue::String(AMenu.at(i)));
}

std::optional<QStringList> TQelRegistryEnhanced::GetMenu(const QString &ASubKey) {
    if (m_key.isEmpty() || !CanRead())
        return std::nullopt;
    const QString keyPath = FullKeyPath(ASubKey);
    if (!m_backend->KeyExists(m_rootKey, keyPath))
        return std::nullopt;
    const int count = ReadListCount(keyPath);
    QStringList captions;
    captions.reserve(count);
    for (int i = 0; i < count; ++i)
        captions.append(ReadTextAt({keyPath, ItemName(i)}).value_or(QString()));
    return captions;
}

void TQelRegistryEnhanced::SetCheckListBox(const QString &ASubKey,
                                           const CheckListContent &ACheckListBox) {
    if (m_key.isEmpty() || !CanWrite())
        return;
    RegistryUpdateGuard update(*m_backend);
    if (!RecreateSubKey(ASubKey))
        return;
    const QString keyPath = FullKeyPath(ASubKey);
    for (const CheckListContent::Item &item : ACheckListBox.items)
        m_backend->WriteValue(m_rootKey, keyPath, item.text,
                              RegistryValue::DWord(item.checked ? 1 : 0));
}

CheckListContent TQelRegistryEnhanced::GetCheckListBox(const QString &ASubKey,
                                                       const CheckListContent &ACheckListBox,
                                                       bool CheckAllFirstTime) {
    CheckListContent result = ACheckListBox;
    if (m_key.isEmpty() || !CanRead())
        return result;
    const QString keyPath = FullKeyPath(ASubKey);
    if (m_backend->KeyExists(m_rootKey, keyPath)) {
        result.items.clear();
        for (const QString &name : m_backend->ValueNames(m_rootKey, keyPath)) {
            // A value of another kind than a 32-bit number leaves its item unchecked.
            const bool checked = ReadIntegerAt({keyPath, name}).value_or(0) != 0;
            result.items.append({name, checked});
        }
        if (result.sorted) {
            QCollator collator;
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            std::stable_sort(
                result.items.begin(), result.items.end(),
                [&collator](const CheckListContent::Item &a, const CheckListContent::Item &b) {
                    return collator.compare(a.text, b.text) < 0;
                });
        }
    } else if (CheckAllFirstTime) {
        for (CheckListContent::Item &item : result.items)
            item.checked = true;
    }
    return result;
}

void TQelRegistryEnhanced::SetComboBox(const QString &ASubKey, const ComboBoxContent &AComboBox,
                                       bool ShowText) {
    if (m_key.isEmpty() || !CanWrite())
        return;
    RegistryUpdateGuard update(*m_backend);
    if (!RecreateSubKey(ASubKey))
        return;
    const QString keyPath = FullKeyPath(ASubKey);
    m_backend->WriteValue(m_rootKey, keyPath, kCountName,
                          RegistryValue::DWord(quint32(AComboBox.items.size())));
    m_backend->WriteValue(m_rootKey, keyPath, kTextName,
                          RegistryValue::String(ShowText ? AComboBox.text : QString()));
    for (qsizetype i = 0; i < AComboBox.items.size(); ++i)
        m_backend->WriteValue(m_rootKey, keyPath, ItemName(int(i)),
                              RegistryValue::String(AComboBox.items.at(i)));
}

ComboBoxContent TQelRegistryEnhanced::GetComboBox(const QString &ASubKey,
                                                  const ComboBoxContent &AComboBox, bool ShowText) {
    ComboBoxContent result = AComboBox;
    if (m_key.isEmpty() || !CanRead())
        return result;
    const QString keyPath = FullKeyPath(ASubKey);
    if (!m_backend->KeyExists(m_rootKey, keyPath))
        return result;
    result.items.clear();
    result.text = ShowText ? ReadTextAt({keyPath, kTextName}).value_or(QString()) : QString();
    const int count = ReadListCount(keyPath);
    for (int i = 0; i < count; ++i)
        result.items.append(ReadTextAt({keyPath, ItemName(i)}).value_or(QString()));
    return result;
}

void TQelRegistryEnhanced::SetFont(const QString &AValue, const FontDescription &AFont) {
    QStringList styles;
    if (AFont.bold)
        styles.append(QStringLiteral("Bold"));
    if (AFont.italic)
        styles.append(QStringLiteral("Italic"));
    if (AFont.underline)
        styles.append(QStringLiteral("Underline"));
    if (AFont.strikeout)
        styles.append(QStringLiteral("Strikeout"));
    const QString text = QLatin1Char('"') + AFont.name + QLatin1String("\", ") +
                         QString::number(AFont.pointSize) + QLatin1String(", [") +
                         styles.join(QLatin1Char('|')) + QLatin1String("], [") + AFont.colour +
                         QLatin1Char(']');
    WriteAt(LocateValue(AValue), RegistryValue::String(text));
}

FontDescription TQelRegistryEnhanced::GetFont(const QString &AValue, const FontDescription &AFont) {
    const QString text = ReadTextAt(LocateValue(AValue)).value_or(QString());
    // A text without its four fields leaves the font as it is.
    if (!text.startsWith(QLatin1Char('"')))
        return AFont;
    const qsizetype nameEnd = text.indexOf(QLatin1String("\", "), 1);
    if (nameEnd < 0)
        return AFont;
    const qsizetype sizeStart = nameEnd + 3;
    const qsizetype sizeEnd = text.indexOf(QLatin1Char(','), sizeStart);
    const qsizetype stylesOpen = text.indexOf(QLatin1Char('['), std::max<qsizetype>(sizeEnd, 0));
    const qsizetype stylesClose =
        text.indexOf(QLatin1Char(']'), std::max<qsizetype>(stylesOpen, 0));
    const qsizetype colourOpen = text.lastIndexOf(QLatin1Char('['));
    const qsizetype colourClose = text.lastIndexOf(QLatin1Char(']'));
    if (sizeEnd < 0 || stylesOpen < 0 || stylesClose < 0 || colourOpen <= stylesClose ||
        colourClose < colourOpen)
        return AFont;
    const auto pointSize = DecimalInteger(text.mid(sizeStart, sizeEnd - sizeStart));
    const QString colour = text.mid(colourOpen + 1, colourClose - colourOpen - 1);
    if (!pointSize || !FontDescription::IsColourText(colour))
        return AFont;

    FontDescription font = AFont;
    font.name = text.mid(1, nameEnd - 1);
    font.pointSize = *pointSize;
    const QStringList words =
        text.mid(stylesOpen + 1, stylesClose - stylesOpen - 1).split(QLatin1Char('|'));
    font.bold = words.contains(QLatin1String("Bold"));
    font.italic = words.contains(QLatin1String("Italic"));
    font.underline = words.contains(QLatin1String("Underline"));
    font.strikeout = words.contains(QLatin1String("Strikeout"));
    font.colour = colour;
    return font;
}

void TQelRegistryEnhanced::SetListViewInfo(const QString &AValue, const QList<int> &AColumnWidths) {
    QStringList widths;
    for (int width : AColumnWidths)
        widths.append(QString::number(width));
    WriteAt(LocateValue(AValue), RegistryValue::String(widths.join(QLatin1String(", "))));
}

QList<int> TQelRegistryEnhanced::GetListViewInfo(const QString &AValue,
                                                 const QList<int> &AColumnWidths) {
    QList<int> widths = AColumnWidths;
    const QString text = ReadTextAt(LocateValue(AValue)).value_or(QString());
    if (text.isEmpty())
        return widths;
    const QStringList pieces = text.split(QLatin1String(", "), Qt::SkipEmptyParts);
    // Widths for columns the view does not have, and pieces that are not numbers, are skipped.
    for (qsizetype i = 0; i < pieces.size() && i < widths.size(); ++i) {
        if (const auto width = DecimalInteger(pieces.at(i)))
            widths[i] = *width;
    }
    return widths;
}

void TQelRegistryEnhanced::ImportFormInfo(const QString &ASubKey, const QString &AValue,
                                          bool DeleteSubKey) {
    if (m_key.isEmpty() || !KeyExists(ASubKey))
        return;
    const QString keyPath = FullKeyPath(ASubKey);
    const auto field = [&](const QString &name, const QString &defaultText) {
        return ReadVariantAt({keyPath, name}, defaultText, false).toString();
    };
    QString text = field(QStringLiteral("Height"), QStringLiteral("0")) + QLatin1String(", ") +
                   field(QStringLiteral("Left"), QStringLiteral("0")) + QLatin1String(", ") +
                   field(QStringLiteral("Top"), QStringLiteral("0")) + QLatin1String(", ") +
                   field(QStringLiteral("Width"), QStringLiteral("0")) + QLatin1String(", ");
    text += field(QStringLiteral("WindowState"), QStringLiteral("1")) == QLatin1String("0")
                ? QLatin1String("wsMaximized")
                : QLatin1String("wsNormal");
    RegistryUpdateGuard update(*m_backend);
    if (DeleteSubKey)
        DeleteKey(ASubKey);
    SetValue(AValue, text);
}

void TQelRegistryEnhanced::ImportListViewInfo(const QString &ASubKey, const QString &AValue,
                                              bool DeleteSubKey) {
    if (m_key.isEmpty() || !KeyExists(ASubKey))
        return;
    const QString sizes =
        ReadVariantAt({FullKeyPath(ASubKey) + QStringLiteral("\\Columns"), QStringLiteral("Sizes")},
                      QString(), false)
            .toString();
    const QString text = sizes.split(QLatin1Char(',')).join(QLatin1String(", "));
    RegistryUpdateGuard update(*m_backend);
    if (DeleteSubKey)
        DeleteKey(ASubKey);
    SetValue(AValue, text);
}
