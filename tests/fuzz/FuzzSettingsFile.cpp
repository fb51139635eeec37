// The settings file parser on any bytes: what it reads, written out and read again, reads
// without a bad line and writes out the same text.

#include "FuzzCheck.h"
#include "settings/MemoryRegistryBackend.h"
#include "settings/RegistryFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    MemoryRegistryBackend tree;
    RegistryFileFormat::Parse(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)),
                              tree);
    const QByteArray first = RegistryFileFormat::Serialise(tree);
    MemoryRegistryBackend again;
    FUZZ_CHECK(RegistryFileFormat::Parse(first, again) == 0);
    FUZZ_CHECK(RegistryFileFormat::Serialise(again) == first);
    return 0;
}
