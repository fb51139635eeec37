#pragma once

#include "AppUpdateTypes.h"
#include "UpdateList.h"
#include "UpdateNetworkSettings.h"

#include <QStringList>

// What the update check hands to the "New Version Available" dialog: the list's entry for the
// application, the release notes, whether Download is enabled, and how to download.
struct UpdateOffer {
    UpdateListEntry entry;
    QStringList readmeLines = {QString()};
    bool downloadEnabled = false;
    TQelAppUpdateFileSizeUnit FileSizeUnit = TQelAppUpdateFileSizeUnit::Auto;
    THashType HashType = THashType::htNone;
    UpdateNetworkSettings network;
    // Where the installer may be saved, in order; empty: the platform's folders.
    QStringList downloadFolders;
};
