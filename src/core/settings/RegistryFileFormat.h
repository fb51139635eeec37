#pragma once

#include "MemoryRegistryBackend.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The text layout of the settings file, readable and editable by hand:
//
//   [HKEY_CURRENT_USER\Software\Korvane\Cuvarium\Options]
//   ProxyPort=sz:8080
//   RecentlyUsedFileList=dword:5
//
// One section per key, one line per value: name, "=", kind, ":", data. Kinds: sz (text), expand
// (text whose variables stay unexpanded), dword (32-bit integer in decimal), hex (bytes as
// comma-separated hex pairs) and hex(n) for a native kind n the store does not handle. "@" names
// the key's unnamed value. Text is UTF-8; a backslash escapes "\\", "\n", "\r", "\t", "\xHH" and
// "\uHHHH" in names and data, and "%HH" escapes a character of a key name. Lines beginning with
// ";" or "#" are comments. Lines end with CR LF, LF or CR; a value named twice in a key keeps
// its first data.
class RegistryFileFormat {
public:
    // Files larger than this are not settings files: they are not read at all.
    static constexpr qint64 kMaxFileSize = 8 * 1024 * 1024;

    // Reads the text into tree (adding to what it holds). A line that cannot be read is skipped
    // and counted, and so is every value line of a section that cannot be read; the result is
    // that count.
    static int Parse(QByteArrayView data, MemoryRegistryBackend &tree);
    // The whole tree as the text of a settings file.
    static QByteArray Serialise(const MemoryRegistryBackend &tree);

    static QString RootName(TRootKey root);
};
