#pragma once

#include <QString>

class TQelRegistryEnhanced;

// Where the program and its reference lists live; the two list folders end with a separator.
struct ProgramFolders {
    // Where the program's own files are (its release notes): the executable's folder, or in an
    // installation under <prefix>/bin the program's shared data folder (ProgramFilesFolder).
    QString programFolder;
    QString commonDefFilesPath; // Countries.def
    QString defFilesPath;       // Appellations.def and GrapeVarieties.def

    QString DefaultAppellations() const {
        return defFilesPath + QStringLiteral("Appellations.def");
    }
    QString Countries() const { return commonDefFilesPath + QStringLiteral("Countries.def"); }
    QString GrapeVarieties() const { return defFilesPath + QStringLiteral("GrapeVarieties.def"); }
};

// Reads the two list folders from the store, defaulting to the common application data folder.
// When the running version differs from the stored one, the executable's folder and the version
// are recorded first.
ProgramFolders LoadProgramFolders(TQelRegistryEnhanced &store, const QString &programFolder);
