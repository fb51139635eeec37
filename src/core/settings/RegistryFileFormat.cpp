/*
 * Converts between a MemoryRegistryBackend tree and the text of the settings file. Parse splits
 * the bytes into lines and decodes each one. Each [root\key] header becomes a key through
 * CreateLevels, and the name=kind:data lines after it go to ParseValueLine for that key. Serialise
 * visits the roots in kRoots order and writes sections depth-first through WriteKey. Value names
 * and text data use backslash escapes (EscapeText and UnescapeText). Key names use "%" escapes
 * instead (EscapeKeyName and UnescapeKeyName), because a backslash already separates the keys in a
 * header.
 */
#include "RegistryFileFormat.h"

#include "text/Windows1252.h"

#include <QStringList>

#include <cstring>
#include <optional>

namespace {

using Node = MemoryRegistryBackend::Node;

// The roots in enum order. Serialise writes them in this order, and RootFromName searches them in
// this order.
constexpr TRootKey kRoots[] = {TRootKey::hkClassesRoot,  TRootKey::hkCurrentConfig,
                               TRootKey::hkCurrentUser,  TRootKey::hkDynData,
                               TRootKey::hkLocalMachine, TRootKey::hkPerformanceData,
                               TRootKey::hkUsers};

bool IsLoneSurrogate(const QString &text, qsizetype i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text.at(i - 1).isHighSurrogate();
    return false;
}

// Writes the value as upper-case hex, zero-padded to the given number of digits; for example, 7
// with two digits appends "07".
void AppendHex(QString &out, uint value, int digits) {
    out += QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// Escapes a value name or a value's text so that it fits on one line and survives trimming.
bool NeedsNoEscape(const QString &text, bool isName) {
    // Empty text, or text with a space at either end. Only empty data may be written as it is. The
    // empty name is turned into "@" by EscapeText before this point. A space at either end must be
    // escaped, because Parse trims both lines and names.
    if (text.isEmpty() || text.front() == u' ' || text.back() == u' ')
        return !isName && text.isEmpty();
    // A name starting with "[", ";" or "#" would read back as a header or a comment, and the name
    // "@" alone would read back as the unnamed value.
    if (isName && (text.front() == u'[' || text.front() == u';' || text.front() == u'#' ||
                   text == QLatin1String("@")))
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Control characters, backslash, DEL and any surrogate, even a paired one, send the text
        // down the escaping path. "=" does so only in names, because the first "=" on a line ends
        // the name.
        if (u < 0x20 || u == u'\\' || u == 0x7F || c.isSurrogate() || (isName && u == u'='))
            return false;
    }
    return true;
}

// Returns UTF-8 bytes. When NeedsNoEscape refuses the text, each character is handled on its own.
// For example, the name " a=b" has its leading space written as \x20 and its "=" as \x3D, giving
// "\x20a\x3Db".
QByteArray EscapeText(const QString &text, bool isName) {
    if (isName && text.isEmpty())
        return QByteArrayLiteral("@");
    if (NeedsNoEscape(text, isName))
        return text.toUtf8();
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // Only the first and last characters can be lost to trimming, so a space is escaped only
        // in those positions.
        const bool edge = i == 0 || i == text.size() - 1;
        if (u == u'\\') {
            out += QLatin1String("\\\\");
        } else if (u == u'\n') {
            out += QLatin1String("\\n");
        } else if (u == u'\r') {
            out += QLatin1String("\\r");
        } else if (u == u'\t') {
            out += QLatin1String("\\t");
        } else if (u < 0x20 || u == 0x7F || (edge && u == u' ') ||
                   (isName && (u == u'=' || (i == 0 && (u == u'[' || u == u';' || u == u'#' ||
                                                        (u == u'@' && text.size() == 1)))))) {
            // The \xHH form covers the remaining control characters, DEL, spaces at either end,
            // and the name characters Parse would misread. All of these are below 0x80, so two
            // digits are enough.
            out += QLatin1String("\\x");
            AppendHex(out, u, 2);
        } else if (IsLoneSurrogate(text, i)) {
            out += QLatin1String("\\u");
            AppendHex(out, u, 4);
        } else {
            out += c;
        }
    }
    return out.toUtf8();
}

// The value of exactly `digits` hex digits at `from`, or nothing when they are not all there.
std::optional<uint> HexNumber(QStringView text, qsizetype from, qsizetype digits) {
    // Fails on a negative start, zero digits, or a run past the end. The unescapers ask for 2 or 4
    // digits; ParseHexBytes asks for 1 or 2.
    if (from < 0 || digits <= 0 || from + digits > text.size())
        return std::nullopt;
    uint value = 0;
    for (qsizetype i = from; i < from + digits; ++i) {
        const char16_t u = text[i].unicode();
        uint digit = 0;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else
            return std::nullopt;
        // At most four digits are asked for, so the value stays within 16 bits.
        value = value * 16 + digit;
    }
    return value;
}

// Undoes EscapeText. An unknown or cut escape is kept as it stands, so that a backslash typed
// by hand is not lost.
QString UnescapeText(const QString &text) {
    // Text without any backslash is returned as it is, without walking its characters.
    if (!text.contains(QLatin1Char('\\')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end has nothing after it to escape, so it is kept as it stands.
        if (c != QLatin1Char('\\') || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(i + 1);
        if (next == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
            ++i;
        } else if (next == QLatin1Char('n')) {
            out += QLatin1Char('\n');
            ++i;
        } else if (next == QLatin1Char('r')) {
            out += QLatin1Char('\r');
            ++i;
        } else if (next == QLatin1Char('t')) {
            out += QLatin1Char('\t');
            ++i;
        } else if (next == QLatin1Char('x') && HexNumber(text, i + 2, 2)) {
            // Exactly two hex digits must follow "\x". For example, "\x41" gives "A" and skips
            // three more characters. "\x4" at the end fails HexNumber and reaches the last branch,
            // which keeps the backslash.
            out += QChar(char16_t(*HexNumber(text, i + 2, 2)));
            i += 3;
        } else if (next == QLatin1Char('u') && HexNumber(text, i + 2, 4)) {
            // Four digits can give any 16-bit unit, including a lone surrogate written by
            // EscapeText.
            out += QChar(char16_t(*HexNumber(text, i + 2, 4)));
            i += 5;
        } else {
            // An unknown escape such as "\q" keeps its backslash, and the character after it is
            // copied on the next pass of the loop.
            out += c;
        }
    }
    return out;
}

// "%" itself, control characters, DEL and spaces at either end become %HH; for example, "50%"
// becomes "50%25". A lone surrogate becomes %uHHHH. The result is UTF-8.
QByteArray EscapeKeyName(const QString &name) {
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name.at(i).unicode();
        const bool edge = i == 0 || i == name.size() - 1;
        if (u == u'%' || u < 0x20 || u == 0x7F || (edge && u == u' ')) {
            out += QLatin1Char('%');
            AppendHex(out, u, 2);
        } else if (IsLoneSurrogate(name, i)) {
            out += QLatin1String("%u");
            AppendHex(out, u, 4);
        } else {
            out += name.at(i);
        }
    }
    return out.toUtf8();
}

// Tries "%u" with four hex digits first, then "%" with two. Any other "%" stays literal, so "%zz"
// reads as it stands.
QString UnescapeKeyName(const QString &name) {
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == QLatin1Char('%')) {
            if (i + 1 < name.size() && name.at(i + 1) == QLatin1Char('u') &&
                HexNumber(name, i + 2, 4)) {
                out += QChar(char16_t(*HexNumber(name, i + 2, 4)));
                i += 5;
                continue;
            }
            if (HexNumber(name, i + 1, 2)) {
                out += QChar(char16_t(*HexNumber(name, i + 1, 2)));
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Compares the header's first piece, ignoring case, with the full names from RootName. A shortened
// root name finds nothing, and the header is then counted as bad.
std::optional<TRootKey> RootFromName(const QString &name) {
    for (TRootKey root : kRoots) {
        if (name.compare(RegistryFileFormat::RootName(root), Qt::CaseInsensitive) == 0)
            return root;
    }
    return std::nullopt;
}

// With a "0x" prefix, hex up to 0xFFFFFFFF is accepted. Otherwise decimal from -2147483648 to
// 4294967295 is accepted, so the signed form DataText writes and an unsigned form give the same 32
// bits: "-1" and "4294967295" both give 0xFFFFFFFF.
std::optional<quint32> ParseDWord(const QString &data) {
    bool ok = false;
    if (data.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const qulonglong value = QStringView(data).mid(2).toULongLong(&ok, 16);
        if (ok && value <= 0xFFFFFFFFull)
            return quint32(value);
        return std::nullopt;
    }
    const qlonglong value = data.toLongLong(&ok, 10);
    if (ok && value >= -2147483648LL && value <= 0xFFFFFFFFLL)
        return quint32(value);
    return std::nullopt;
}

// Pieces of one or two hex digits, separated by commas, with spaces allowed around each piece; for
// example, "a, 0b" gives the bytes 0A 0B. Blank data gives an empty array. An empty piece, such as
// one after a trailing comma, makes the whole value fail.
std::optional<QByteArray> ParseHexBytes(const QString &data) {
    QByteArray bytes;
    if (data.trimmed().isEmpty())
        return bytes;
    const QStringList pieces = data.split(QLatin1Char(','));
    bytes.reserve(pieces.size());
    for (const QString &piece : pieces) {
        const QString digits = piece.trimmed();
        if (digits.isEmpty() || digits.size() > 2 || !HexNumber(digits, 0, digits.size()))
            return std::nullopt;
        bytes.append(char(*HexNumber(digits, 0, digits.size())));
    }
    return bytes;
}

// The kind arrives already lower-cased from ParseValueLine. The type in "hex(n)" is read in hex,
// so "hex(b)" gives an Other value of type 11, and "hex()" fails. An unknown kind or bad data
// makes the line count as bad.
std::optional<RegistryValue> ParseData(const QString &kind, const QString &data) {
    if (kind == QLatin1String("sz"))
        return RegistryValue::String(UnescapeText(data));
    if (kind == QLatin1String("expand"))
        return RegistryValue::ExpandString(UnescapeText(data));
    if (kind == QLatin1String("dword")) {
        if (const auto number = ParseDWord(data))
            return RegistryValue::DWord(*number);
        return std::nullopt;
    }
    if (kind == QLatin1String("hex")) {
        if (const auto bytes = ParseHexBytes(data))
            return RegistryValue::Binary(*bytes);
        return std::nullopt;
    }
    if (kind.startsWith(QLatin1String("hex(")) && kind.endsWith(QLatin1Char(')'))) {
        bool ok = false;
        const uint type = QStringView(kind).mid(4, kind.size() - 5).toUInt(&ok, 16);
        const auto bytes = ParseHexBytes(data);
        if (ok && bytes)
            return RegistryValue::Other(type, *bytes);
    }
    return std::nullopt;
}

bool ParseValueLine(const QString &line, Node &section) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    const QString rawName = line.left(equals).trimmed();
    // A bare "@" names the unnamed value. A name that really is "@" is written as \x40, which
    // arrives here escaped and so comes back as the literal "@".
    const QString name = rawName == QLatin1String("@") ? QString() : UnescapeText(rawName);
    if (name.size() > MemoryRegistryBackend::kMaxValueNameLength)
        return false;
    const qsizetype colon = line.indexOf(QLatin1Char(':'), equals + 1);
    if (colon < 0)
        return false;
    const QString kind = line.mid(equals + 1, colon - equals - 1).trimmed().toLower();
    const auto value = ParseData(kind, line.mid(colon + 1).trimmed());
    if (!value)
        return false;
    // A name given twice (a hand edit, a merge gone wrong) keeps its first value; the rest of
    // the file still reads.
    if (section.FindValue(name) < 0)
        section.SetValue(name, *value);
    return true;
}

QString DecodeLine(QByteArrayView raw) {
    // A file edited with an 8-bit editor still reads: such a line is taken as Windows-1252.
    if (raw.isValidUtf8())
        return QString::fromUtf8(raw);
    return DecodeWindows1252(raw);
}

// A DWord is written signed, so 0xFFFFFFFF appears as "dword:-1". Bytes are written as lower-case
// hex pairs joined by commas. An Other value's type is written in lower-case hex, as ParseData
// reads it. A None value gives empty bytes, and WriteKey never writes such a value.
QByteArray DataText(const RegistryValue &value) {
    switch (value.kind) {
    case RegistryValueKind::String:
        return "sz:" + EscapeText(value.text, false);
    case RegistryValueKind::ExpandString:
        return "expand:" + EscapeText(value.text, false);
    case RegistryValueKind::DWord:
        return "dword:" + QByteArray::number(qint32(value.number));
    case RegistryValueKind::Binary:
        return "hex:" + value.bytes.toHex(',');
    case RegistryValueKind::Other:
        return "hex(" + QByteArray::number(value.otherType, 16) + "):" + value.bytes.toHex(',');
    case RegistryValueKind::None:
        break;
    }
    return {};
}

void WriteKey(const Node &node, const QByteArray &path, bool isRoot, QByteArray &out) {
    // A key without values that has sub-keys needs no section: its sub-keys imply it.
    const bool implied = node.values.isEmpty() && (isRoot || !node.subKeys.empty());
    // A key without values and without sub-keys still gets its bare header, so an empty key
    // survives being written and read back. Each key's own section comes before the sections of
    // its sub-keys, which follow in the node's stored order.
    if (!implied) {
        out += "\n[" + path + "]\n";
        for (const auto &[name, value] : node.values) {
            if (!value.IsMissing())
                out += EscapeText(name, true) + '=' + DataText(value) + '\n';
        }
    }
    for (const auto &entry : node.subKeys)
        WriteKey(*entry.second, path + '\\' + EscapeKeyName(entry.second->name), false, out);
}

} // namespace

// The header spellings. Serialise converts them with toLatin1, which keeps them intact because
// they are plain ASCII.
QString RegistryFileFormat::RootName(TRootKey root) {
    switch (root) {
    case TRootKey::hkClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case TRootKey::hkCurrentConfig:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    case TRootKey::hkCurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case TRootKey::hkDynData:
        return QStringLiteral("HKEY_DYN_DATA");
    case TRootKey::hkLocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case TRootKey::hkPerformanceData:
        return QStringLiteral("HKEY_PERFORMANCE_DATA");
    case TRootKey::hkUsers:
        return QStringLiteral("HKEY_USERS");
    }
    return {};
}

// Skips a UTF-8 byte order mark and then goes line by line. The section variable is the key that
// value lines go into. Every header line resets it, so after a bad header (an unknown root, or no
// closing "]") each value line up to the next good header also counts as bad. For example,
// "[HKEY_X\A]" followed by two value lines adds 3 to the count.
int RegistryFileFormat::Parse(QByteArrayView data, MemoryRegistryBackend &tree) {
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    int badLines = 0;
    Node *section = nullptr;
    qsizetype pos = 0;
    while (pos < data.size()) {
        // CR LF, LF and CR each end a line, as editors on every system write them.
        qsizetype end = pos;
        while (end < data.size() && data[end] != '\n' && data[end] != '\r')
            ++end;
        // Surrounding whitespace is trimmed from the bytes before decoding, so the tests for empty
        // and comment lines look at the first byte that is not a space.
        const QByteArrayView raw = data.sliced(pos, end - pos).trimmed();
        pos = end + 1;
        // CR LF is consumed as one ending, while a lone CR or LF counts as one ending each. So
        // "\n\n" yields an empty line, which is then skipped.
        if (end + 1 < data.size() && data[end] == '\r' && data[end + 1] == '\n')
            ++pos;
        if (raw.isEmpty() || raw.front() == ';' || raw.front() == '#')
            continue;
        const QString line = DecodeLine(raw);
        if (line.startsWith(QLatin1Char('['))) {
            section = nullptr;
            if (line.size() >= 2 && line.endsWith(QLatin1Char(']'))) {
                // Empty pieces from doubled backslashes are dropped, as in key paths. Only the
                // root name is trimmed; key names are only unescaped.
                QStringList pieces =
                    line.mid(1, line.size() - 2).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
                const auto root =
                    pieces.isEmpty() ? std::nullopt : RootFromName(pieces.takeFirst().trimmed());
                if (root) {
                    for (QString &piece : pieces)
                        piece = UnescapeKeyName(piece);
                    // A null result from CreateLevels leaves the section unset, and the header is
                    // then counted as bad.
                    section = tree.CreateLevels(*root, pieces);
                }
            }
            if (!section)
                ++badLines;
            continue;
        }
        // A value line before any header has no section to go into, so it counts as bad.
        if (!section || !ParseValueLine(line, *section))
            ++badLines;
    }
    return badLines;
}

// Starts with two comment lines, which Parse skips when reading, and then writes every root in
// kRoots order. A root gets a header only when it holds values.
QByteArray RegistryFileFormat::Serialise(const MemoryRegistryBackend &tree) {
    QByteArray out = "; Cuvarium settings: one [section] per key, one name=kind:data line per "
                     "value.\n; Kinds: sz text, expand text with variables, dword 32-bit "
                     "integer, hex bytes. @ is the unnamed value.\n";
    for (TRootKey root : kRoots)
        WriteKey(*tree.Root(root), RootName(root).toLatin1(), true, out);
    return out;
}
