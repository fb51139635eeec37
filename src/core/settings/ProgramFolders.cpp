/*
 * Records the program folder and version in the store when the version changes, then builds the
 * folder paths from stored values, or from defaults under the common application data folder.
 */
#include "ProgramFolders.h"

#include "TQelRegistryEnhanced.h"
#include "platform/SpecialFolders.h"
#include "text/VersionText.h"

#include <QDir>

ProgramFolders LoadProgramFolders(TQelRegistryEnhanced &store, const QString &programFolder) {
    const QString version = ExtractVersion(true);
    // ApplicationPath and Version are rewritten only when the stored version differs from the one
    // ExtractVersion gives.
    if (store.GetValueDefault("Version", QString()).toString() != version) {
        store.SetValue("ApplicationPath",
                       WithTrailingSeparator(QDir::toNativeSeparators(programFolder)));
        store.SetValue("Version", version);
    }
    const QString commonData = CommonApplicationDataFolder(programFolder);
    ProgramFolders folders;
    folders.programFolder = ProgramFilesFolder(programFolder);
    // A stored path overrides the default, and either way a trailing separator is added.
    folders.commonDefFilesPath = WithTrailingSeparator(
        store
            .GetValueDefault("CommonDefFilesPath",
                             QDir::toNativeSeparators(commonData + "Korvane/Common Files"))
            .toString());
    folders.defFilesPath = WithTrailingSeparator(
        store
            .GetValueDefault("DefFilesPath",
                             QDir::toNativeSeparators(commonData + "Korvane/Cuvarium"))
            .toString());
    return folders;
}
