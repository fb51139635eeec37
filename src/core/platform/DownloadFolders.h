#pragma once

#include <QStringList>

// The folders a downloaded installer may be saved in, in order of preference, each ending with
// a separator; the first that exists is used. Windows: the local application data folder +
// "Downloaded Installations", that folder + "Temp", the Windows folder + "Downloaded
// Installations", the temporary folder. Elsewhere, with no Windows folder: the user's data
// folder ($XDG_DATA_HOME or ~/.local/share) + "Downloaded Installations", that folder + "Temp",
// the temporary folder.
QStringList DownloadFolderCandidates();
