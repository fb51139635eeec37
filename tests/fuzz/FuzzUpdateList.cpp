// The update list reader on any bytes, decoded as the update check decodes a fetched list: it
// ends, and a value it gives is a piece of the list without its line breaks.

#include "FuzzCheck.h"
#include "interchange/TextFile.h"
#include "update/UpdateList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzSetUp();
    const QStringList lines =
        DecodeTextFile(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const QString &name : {QStringLiteral("cuvarium"), QStringLiteral("Cuvarium"),
                                lines.isEmpty() ? QString() : lines.first()}) {
        const UpdateListEntry entry = ReadUpdateList(lines, name);
        for (const QString &value :
             {entry.DownloadFileURL, entry.ReadmeFileURL, entry.UpdatePageURL, entry.Version,
              entry.MD5Hash, entry.SHA1Hash, entry.SHA256Hash}) {
            FUZZ_CHECK(!value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')));
            FUZZ_CHECK(value.size() <= qsizetype(size));
        }
    }
    return 0;
}
