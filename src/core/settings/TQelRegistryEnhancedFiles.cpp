/*
 * Writes the text of a key below Key to a file and reads it back, and exports a key with all its
 * sub-keys as a registry file. SaveKeyContentToFile and LoadKeyContentFromFile use one line per
 * value, name and data joined by the break string. ExportKeyToRegFile has BuildRegFileText start a
 * "REGEDIT4" text, which AppendRegKey fills key by key. Along the way it notes whether any name or
 * text needs UTF-8, and if so the whole text is built again in UTF-8.
 */
#include "TQelRegistryEnhanced.h"

#include "ERegistryEnhanced.h"
#include "RegistryFileFormat.h"
#include "RegistryStoreDetail.h"
#include "RegistryUpdateGuard.h"
#include "SettingsTextFile.h"
#include "text/TQelBreakApart.h"

#include <algorithm>

// Saving and loading a key as text, and exporting it as a registry file.

namespace {

using registry_detail::DataAsText;

QString RegQuoted(const QString &text) {
    QString out = text;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// Strings holding any code unit below 0x20 (a line break, for instance) are written as hex(1)
// bytes, because a quoted text with a line break in it would split its line in the file.
bool HasControlCharacter(const QString &text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; });
}

QString RegHexBytes(const QByteArray &bytes) {
    return QString::fromLatin1(bytes.toHex(','));
}

// Writes one "[root\path]" section, then its sub-keys depth first. needsUtf8 only ever turns from
// false to true, so after the whole tree it says whether any name or text needed UTF-8.
void AppendRegKey(RegistryBackend &backend, TRootKey root, const QStringList &pieces, bool utf8,
                  QString &out, bool &needsUtf8) {
    const QString keyPath = pieces.join(QLatin1Char('\\'));
    out += QLatin1String("\r\n[") + RegistryFileFormat::RootName(root);
    if (!pieces.isEmpty())
        out += QLatin1Char('\\') + keyPath;
    out += QLatin1String("]\r\n");
    for (const QString &name : backend.ValueNames(root, keyPath)) {
        const RegistryValue value = backend.ReadValue(root, keyPath, name);
        // Encodes the text in the chosen encoding with one zero byte after it, as comma-separated
        // hex.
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
            // Eight hex digits, zero-padded: 255 gives dword:000000ff.
            line += QStringLiteral("dword:%1").arg(value.number, 8, 16, QLatin1Char('0'));
            break;
        case RegistryValueKind::Binary:
            line += QLatin1String("hex:") + RegHexBytes(value.bytes);
            break;
        case RegistryValueKind::Other:
            line +=
                QStringLiteral("hex(%1):").arg(value.otherType, 0, 16) + RegHexBytes(value.bytes);
            break;
        // A value of no kind writes no line at all.
        case RegistryValueKind::None:
            continue;
        }
        out += line + QLatin1String("\r\n");
    }
    for (const QString &subKey : backend.SubKeyNames(root, keyPath))
        AppendRegKey(backend, root, QStringList(pieces) << subKey, utf8, out, needsUtf8);
}

} // namespace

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
        // Values that cannot be shown as text are skipped, except binary ones, which become hex
        // with no separators. Example: name "Port", break "=", data 8080 gives "Port=8080".
        std::optional<QString> data = DataAsText(value);
        if (!data && value.kind == RegistryValueKind::Binary)
            data = QString::fromLatin1(value.bytes.toHex());
        if (data)
            text += name + ABreakString + *data + QLatin1String("\r\n");
    }
    if (!SettingsTextFile::Save(AFilename, SettingsTextFile::Encode(text)))
        RaiseIfAsked(ErrorKind::CantOpenFile);
}

void TQelRegistryEnhanced::LoadKeyContentFromFile(const QString &ASubKey, const QString &AFilename,
                                                  const QString &ABreakString) {
    if (m_key.isEmpty() || !CanWrite())
        return;
    QString text;
    if (!SettingsTextFile::Load(AFilename, &text)) {
        RaiseIfAsked(ErrorKind::CantOpenFile);
        return;
    }
    const QString keyPath = FullKeyPath(ASubKey);
    RegistryUpdateGuard update(*m_backend);
    // When the key cannot be created, nothing from the file is written.
    if (!m_backend->CreateKey(m_rootKey, keyPath))
        return;
    // Only lines that split into exactly two fields are stored, and always as strings, so a number
    // saved by SaveKeyContentToFile comes back as text.
    for (const QString &line : SettingsTextFile::SplitLines(text)) {
        TQelBreakApart splitter;
        splitter.SetBaseString(line);
        splitter.SetBreakString(ABreakString);
        splitter.BreakApart();
        const QStringList &fields = splitter.StringList();
        if (fields.size() == 2)
            m_backend->WriteValue(m_rootKey, keyPath, fields.at(0),
                                  RegistryValue::String(fields.at(1)));
    }
}

// Writes the header, the key tree and a closing blank line; needsUtf8 is set when any name or text
// would need UTF-8.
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
    // The first pass is built in the non-UTF-8 encoding; it is kept as it is unless some text
    // needed UTF-8.
    QString text = BuildRegFileText(keyPath, false, &needsUtf8);
    QByteArray bytes;
    if (needsUtf8) {
        // Written again so that the bytes of expandable texts are in UTF-8 as well.
        text = BuildRegFileText(keyPath, true, &needsUtf8);
        bytes = QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
    } else {
        bytes = SettingsTextFile::EncodeWith(text, false);
    }
    if (!SettingsTextFile::Save(AFileName, bytes))
        RaiseIfAsked(ErrorKind::CantOpenFile);
}
