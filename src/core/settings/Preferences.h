#pragma once

#include "CheckListContent.h"

#include <QString>

#include <functional>

class TQelRegistryEnhanced;
struct SystemProxy;

// The thirteen preferences, read by every part of the program. The defaults are the states the
// options dialog starts with: every check box on, five recent files, the built-in countries and
// grape varieties unchecked, no proxy on port 80.
struct Preferences {
    bool HandleDoubleClicksAsPropertiesDisplay = true;
    bool PromptBeforeOverwritingFiles = true;
    bool AutoPopulateProducers = true;
    bool AutoPopulateAppellations = true;
    bool UseDefaultAppellations = true;
    bool SortDataOnMultipleColumns = true;
    bool OpenLastOpenedFileAtStartup = true;
    int RecentlyUsedFileList = 5;
    CheckListContent Countries;
    CheckListContent GrapeVarieties;
    bool UseProxyServer = false;
    QString ProxyAddress;
    QString ProxyPort = QStringLiteral("80");

    Preferences();

    QStringList CheckedCountries() const;
    QStringList CheckedGrapeVarieties() const;
};

// The built-in items of the two check lists (the reference lists shipped with the program).
QStringList BuiltInCountries();
QStringList BuiltInGrapeVarieties();

// Where the two name lists are read from when the store has no saved list of its own.
struct ReferenceListPaths {
    QString countries;      // CommonDefFilesPath + "Countries.def"
    QString grapeVarieties; // DefFilesPath + "GrapeVarieties.def"
};

struct PreferencesLoadResult {
    bool ok = true;
    QString message; // names the reference list that could not be read
};

// Sets every preference from the store. A reference list that cannot be read is reported and
// its check list keeps what it held; the other preferences are still loaded, so a missing
// list never costs the user the rest of the settings.
PreferencesLoadResult LoadOptionsFromRegistry(Preferences &preferences, TQelRegistryEnhanced &store,
                                              const ReferenceListPaths &paths,
                                              const SystemProxy &systemProxy);
void SaveOptionsToRegistry(const Preferences &preferences, TQelRegistryEnhanced &store);
