/*
 * Implements the settings store on top of a RegistryBackend. Each operation resolves its argument
 * against the current key (m_key) under m_rootKey, checks the access mode, and then calls the
 * backend. SetValue turns a QVariant into a RegistryValue, with m_binaryType deciding how doubles,
 * dates, 32-bit binaries, expandable strings and encoded strings are stored; ReadVariantAt turns
 * values back into QVariants. The typed Get and Set calls swap m_binaryType for a single call.
 * Copying and renaming keys are built from the backend's listings, and multi-step changes run
 * inside a RegistryUpdateGuard. Failures give false or a default, and they throw ERegistryEnhanced
 * only when m_raiseExceptions is set.
 */
#include "TQelRegistryEnhanced.h"

#include "ERegistryEnhanced.h"
#include "RegistryFileFormat.h"
#include "RegistryStoreDetail.h"
#include "RegistryUpdateGuard.h"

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

using registry_detail::DataAsText;

// A date-time as the registry's 8-byte date: days since 1899-12-30, the time of day as the
// fraction (before that day the fraction counts away from zero, as the format wants).
double DateTimeToDays(const QDate &date, const QTime &time) {
    static const qint64 kEpoch = QDate(1899, 12, 30).toJulianDay();
    // An invalid date counts as the epoch day itself, so a time alone gives just the fraction:
    // 12:00 gives 0.5.
    const qint64 days = date.isValid() ? date.toJulianDay() - kEpoch : 0;
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    // For 1899-12-29 at 06:00, the days are -1 and the fraction is 0.25, which gives -1.25 rather
    // than -0.75.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

// The bit pattern of the double, in little-endian byte order, always 8 bytes.
QByteArray DoubleBytes(double value) {
    QByteArray bytes(8, Qt::Uninitialized);
    qToLittleEndian(std::bit_cast<quint64>(value), bytes.data());
    return bytes;
}

// btBinary32BitMax stores the most significant byte first, and every other type stores the least
// significant byte first. So 0x01020304 gives 01 02 03 04 or 04 03 02 01. ReadVariantAt reads the
// bytes back in the same two orders.
QByteArray Binary32Bytes(quint32 value, TBinaryType binaryType) {
    QByteArray bytes(4, Qt::Uninitialized);
    if (binaryType == TBinaryType::btBinary32BitMax)
        qToBigEndian(value, bytes.data());
    else
        qToLittleEndian(value, bytes.data());
    return bytes;
}

// Compares piece by piece, ignoring case and empty pieces, so "\A\b" and "a\\B\" name the same
// key.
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

// A detached copy of a key: its values in the backend's order, and its sub-keys, each carrying its
// own name. The top snapshot's name stays empty.
struct KeySnapshot {
    QString name;
    QList<std::pair<QString, RegistryValue>> values;
    std::vector<KeySnapshot> subKeys;
};

// Reads every value whole and then recurses into each sub-key, so the copy is finished before
// anything gets written.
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
    // A key the backend cannot create is skipped together with everything below it. The results of
    // WriteValue are not checked.
    if (!backend.CreateKey(root, keyPath))
        return;
    for (const auto &[name, value] : snapshot.values)
        backend.WriteValue(root, keyPath, name, value);
    for (const KeySnapshot &subKey : snapshot.subKeys)
        WriteSnapshot(backend, root, keyPath + QLatin1Char('\\') + subKey.name, subKey);
}

// The obfuscation key stream: a linear congruential generator seeded from both parameters.
quint32 ObfuscationSeed(const QString &baseKey, qint32 decryptKey) {
    // A hash over the UTF-16 units of the base key, mixed with decryptKey. The same pair of
    // parameters always gives the same seed, which lets RevealString replay the same stream.
    quint32 hash = 2166136261u;
    for (QChar c : baseKey) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    return hash ^ quint32(decryptKey);
}

// Advances the generator state and takes its upper 16 bits, XORed with the base key's character at
// the index, wrapping around the key's length. With an empty base key, only the generator's bits
// are used.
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

// Gives "" for an empty path or a lone "\". Otherwise the result has exactly one added leading "\"
// and loses one trailing "\"; for example, "a\b\" becomes "\a\b".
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

// Both halves are normalised, so joining them works: key "Software\App" and sub-key "Opts" give
// "\Software\App\Opts". An empty sub-key gives the key itself.
QString TQelRegistryEnhanced::FullKeyPath(const QString &ASubKey) const {
    return NormalisePath(m_key) + NormalisePath(ASubKey);
}

// A name with no backslash lives in the current key exactly as given. "Opts\Port" splits into the
// key m_key plus "\Opts" and the name "Port". Input that splits into fewer than two pieces, such
// as "\Port", is kept whole as the name, backslash included.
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
    // Every mode except kWrite may read.
    return m_access != TAccess::kWrite;
}

bool TQelRegistryEnhanced::CanWrite() const {
    // Only kAllAccess and kWrite may write.
    return m_access == TAccess::kAllAccess || m_access == TAccess::kWrite;
}

// Always throws. The message is in French or English, following m_langType. The last throw covers
// any kind the switch does not list.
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
    // An empty m_key means no key is open, so the read gives a missing value.
    if (m_key.isEmpty() || !CanRead())
        return {};
    return m_backend->ReadValue(m_rootKey, location.keyPath, location.name);
}

bool TQelRegistryEnhanced::WriteAt(const ValueLocation &location, const RegistryValue &value) {
    if (m_key.isEmpty() || !CanWrite())
        return false;
    // CreateKey runs first, so writing "Opts\Port" also creates Opts if it is missing.
    return m_backend->CreateKey(m_rootKey, location.keyPath) &&
           m_backend->WriteValue(m_rootKey, location.keyPath, location.name, value);
}

// A DWord counts as text through its signed decimal form. Binary, Other and missing values give
// nothing.
std::optional<QString> TQelRegistryEnhanced::ReadTextAt(const ValueLocation &location) {
    const RegistryValue value = ReadAt(location);
    if (value.IsText())
        return value.text;
    if (value.kind == RegistryValueKind::DWord)
        return QString::number(qint32(value.number));
    return std::nullopt;
}

// Only a DWord counts as an integer; a String that holds digits gives nothing.
std::optional<qint32> TQelRegistryEnhanced::ReadIntegerAt(const ValueLocation &location) {
    const RegistryValue value = ReadAt(location);
    if (value.kind == RegistryValueKind::DWord)
        return qint32(value.number);
    return std::nullopt;
}

// ---- Single values -------------------------------------------------------------------------

bool TQelRegistryEnhanced::KeyExists(const QString &ASubKey) {
    // Runs without checking m_key or the access mode. With m_key empty, the sub-key is resolved
    // directly below the root.
    return m_backend->KeyExists(m_rootKey, FullKeyPath(ASubKey));
}

bool TQelRegistryEnhanced::ValueExists(const QString &AValue) {
    if (!CanRead())
        return false;
    const ValueLocation location = LocateValue(AValue);
    return m_backend->ValueExists(m_rootKey, location.keyPath, location.name);
}

// Picks a RegistryValue from the variant's type. Bools and signed integers become a DWord holding
// the low 32 bits. Unsigned integers that are not 64-bit also become a DWord. Doubles and dates
// become an 8-byte Binary. Text becomes a String, encoded first when m_binaryType is
// btEncryptString. Any other type, 64-bit unsigned included, is left to m_binaryType. When nothing
// matches, nothing is written and UnknownDataType may be thrown.
void TQelRegistryEnhanced::SetValue(const QString &AValue, const QVariant &AValueData) {
    if (m_key.isEmpty())
        return;
    const int type = AValueData.typeId();
    // A 64-bit unsigned value skips the DWord cases and falls back to m_binaryType. unsigned long
    // counts as 64-bit only where it has 8 bytes.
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
        // Keeps the low 32 bits: LongLong 0x100000001 is stored as 1, and -1 as 0xFFFFFFFF.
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
            // The unsigned 64-bit case does not check its conversion. For other types, toLongLong
            // decides whether the variant is a number; one that does not convert gets no value.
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
    // A false result from WriteAt is not passed on: no open key, no write access, or a failed
    // create or write.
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

// Shared by GetValue (forGetValue set, so a missing value gives an invalid QVariant) and
// GetValueDefault. Under btEncryptString, a String is decoded, and text that cannot be decoded
// gives the default. An Other value may throw UnknownDataType.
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
        // Every read of a Binary value that fits, GetValueDefault included, leaves its bytes in
        // m_binaryBuffer.
        const bool fits = size <= kBinaryBufferSize;
        if (fits && size > 0)
            std::memcpy(m_binaryBuffer.data(), value.bytes.constData(), size_t(size));
        // GetValueDefault gives the byte count of a Binary value rather than its data, so an
        // 8-byte double reads as 8.
        if (!forGetValue)
            return int(size);
        if (!fits || (m_binaryType != TBinaryType::btBinary32BitMax &&
                      m_binaryType != TBinaryType::btBinary32BitMin))
            return defaultValue;
        // Only the first four bytes form the number. Max reads them most significant first and Min
        // least significant first, matching Binary32Bytes. The bytes 01 02 03 04 read as
        // 0x01020304 or 0x04030201, and the two bytes 01 02 read as 0x0102 under Max.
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

// Restores the caller's BinaryType both after a normal return and when GetValue throws.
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
    // Copying needs both read and write access.
    if (m_key.isEmpty() || !CanRead() || !CanWrite())
        return false;
    const RegistryValue value = ReadAt(LocateValue(OldValue));
    // Only text and DWord values are copied; a Binary, Other or missing source gives false.
    if (!value.IsText() && value.kind != RegistryValueKind::DWord)
        return false;
    WriteAt(LocateValue(NewValue), value);
    // The result is whether the target exists afterwards, not the result of the write.
    return ValueExists(NewValue);
}

bool TQelRegistryEnhanced::RenameValue(const QString &OldValue, const QString &NewValue) {
    if (m_key.isEmpty() || !CanRead() || !CanWrite())
        return false;
    const ValueLocation from = LocateValue(OldValue);
    const ValueLocation to = LocateValue(NewValue);
    // Within one key, the backend renames in place and fails when the new name is taken. Between
    // keys, the value is copied and then deleted, so only the kinds CopyValue accepts can move.
    if (SameKeyPath(from.keyPath, to.keyPath))
        return m_backend->RenameValue(m_rootKey, from.keyPath, from.name, to.name);
    // Across keys: the old value goes only once the copy is there.
    RegistryUpdateGuard update(*m_backend);
    // Because of short-circuiting, the delete runs only after the copy reports the target present,
    // and both steps land in the same update.
    return CopyValue(OldValue, NewValue) &&
           m_backend->DeleteValue(m_rootKey, from.keyPath, from.name);
}

// ---- Keys ----------------------------------------------------------------------------------

void TQelRegistryEnhanced::GetValueNames(const QString &ASubKey, QStringList &AList) {
    // Cleared first, so that without read access the caller gets an empty list rather than old
    // names.
    AList.clear();
    if (CanRead())
        AList = m_backend->ValueNames(m_rootKey, FullKeyPath(ASubKey));
}

int TQelRegistryEnhanced::CountValueNames(const QString &ASubKey) {
    QStringList names;
    GetValueNames(ASubKey, names);
    // Counts by fetching the names, so it is 0 without read access.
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
    // AKey is joined without normalising. Any empty pieces from extra backslashes are ignored by
    // the backend when it splits the path.
    return m_backend->DeleteKey(m_rootKey, NormalisePath(m_key) + QLatin1Char('\\') + AKey);
}

bool TQelRegistryEnhanced::CopyKey(const QString &OldKey, const QString &NewKey) {
    if (m_key.isEmpty() || !CanRead() || !CanWrite())
        return false;
    const QString from = FullKeyPath(OldKey);
    const QString to = FullKeyPath(NewKey);
    // Refuses to overwrite an existing target and refuses to copy a missing source.
    if (m_backend->KeyExists(m_rootKey, to) || !m_backend->KeyExists(m_rootKey, from))
        return false;
    // Taken whole before writing, so that a copy below the key itself stops.
    const KeySnapshot snapshot = TakeSnapshot(*m_backend, m_rootKey, from);
    RegistryUpdateGuard update(*m_backend);
    WriteSnapshot(*m_backend, m_rootKey, to, snapshot);
    // Success is judged only by the target key existing after the single update.
    return m_backend->KeyExists(m_rootKey, to);
}

bool TQelRegistryEnhanced::RenameKey(const QString &OldKey, const QString &NewKey) {
    if (m_key.isEmpty() || !CanRead() || !CanWrite())
        return false;
    const QString to = FullKeyPath(NewKey);
    if (m_backend->KeyExists(m_rootKey, to))
        return false;
    // The result of MoveKey is not used. Success is judged by the target existing, which the check
    // above showed was not the case before.
    m_backend->MoveKey(m_rootKey, FullKeyPath(OldKey), to);
    return m_backend->KeyExists(m_rootKey, to);
}

// Adds the full path of each match to m_entriesFound. With opKey, it matches sub-key names that
// contain the text. With other options, it matches value names unless the option is opData, and
// value data as DataAsText shows it unless the option is opValue, so any remaining option looks at
// both. With Recursive set, the current key's matches come before those of each sub-key,
// depth-first.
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
                // Binary and Other values have no text, so they never match by data. A DWord
                // matches by its signed decimal form, for example "-1".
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
    // Cleared before the checks, so a refused search, or one on a missing key, leaves no old
    // results behind.
    m_entriesFound.clear();
    if (m_key.isEmpty() || !CanRead())
        return;
    const QString keyPath = FullKeyPath(ASubKey);
    if (m_backend->KeyExists(m_rootKey, keyPath))
        SearchKey(keyPath, AString, ASearchOption, Recursive);
}

// ---- Obfuscated strings --------------------------------------------------------------------

void TQelRegistryEnhanced::SetEncryptionParameters(const QString &ABaseKey, qint32 ADecryptKey) {
    // Affects only later writes and reads. Text stored under other parameters still decodes, but
    // to other characters.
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
        // Four lower-case hex digits per unit, upper-cased at the end, so a 3-character text gives
        // 12 characters.
        out += QStringLiteral("%1").arg(mixed, 4, 16, QLatin1Char('0'));
        // The chain carries the plain unit. RevealString recovers that unit before its next step,
        // so it can undo the mixing.
        previous = plain;
    }
    return out.toUpper();
}

std::optional<QString> TQelRegistryEnhanced::RevealString(const QString &text) const {
    // A length that is not a multiple of four cannot be in this form; reads then fall back to the
    // default.
    if (text.size() % 4 != 0)
        return std::nullopt;
    quint32 state = ObfuscationSeed(m_encryptionBaseKey, m_decryptKey);
    quint16 previous = 0;
    QString out;
    out.reserve(text.size() / 4);
    for (qsizetype i = 0; i < text.size() / 4; ++i) {
        const QStringView group = QStringView(text).mid(i * 4, 4);
        // Each character is checked by hand, so only groups of exactly four hex digits reach
        // toUInt.
        bool ok = std::all_of(group.begin(), group.end(), [](QChar c) {
            return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                   (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                   (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        });
        const quint16 mixed = ok ? quint16(group.toUInt(&ok, 16)) : 0;
        if (!ok)
            return std::nullopt;
        // XOR with the same key and the previous plain unit undoes the mixing. The generator
        // advances once per group, just as it advanced once per character when encoding.
        const quint16 plain = mixed ^ NextObfuscationKey(state, m_encryptionBaseKey, i) ^ previous;
        out += QChar(char16_t(plain));
        previous = plain;
    }
    return out;
}
