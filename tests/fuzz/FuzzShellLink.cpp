// The shortcut parser on any bytes: bounded at every offset, never a crash.

#include "FuzzCheck.h"
#include "platform/ShellLinkParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const auto parsed =
        ParseShellLink(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    Q_UNUSED(parsed);
    return 0;
}
