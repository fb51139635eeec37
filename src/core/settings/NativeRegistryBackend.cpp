/*
 * Chooses the backend when compiling: the Windows registry under Q_OS_WIN, otherwise the settings
 * file at its default path.
 */
#include "NativeRegistryBackend.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include "WindowsRegistryBackend.h"
#else
#include "FileRegistryBackend.h"
#endif

std::shared_ptr<RegistryBackend> CreateNativeRegistryBackend() {
#ifdef Q_OS_WIN
    return std::make_shared<WindowsRegistryBackend>();
#else
    return std::make_shared<FileRegistryBackend>(FileRegistryBackend::DefaultFilePath());
#endif
}
