// The text file decoder on any bytes: the lines it gives, written as a text file of the
// program, read back as the same lines.

#include "FuzzCheck.h"
#include "interchange/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QStringList lines =
        DecodeTextFile(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    FUZZ_CHECK(DecodeTextFile(EncodeTextFile(lines)) == lines);
    return 0;
}
