#pragma once

#include <QString>

#include "CuvariumVersion.h"

// How the about component shows the program's version; the defaults are the main window's.
struct VersionInfoOptions {
    bool enableVersionInfo = true;
    bool formatVersionInfo = true;
    bool showBuildNumber = true;
    // "major.minor.release.build" of the program's version resource; empty when it cannot be read.
    QString fileVersion = QStringLiteral(CUVARIUM_VERSION_TEXT);
    // The placeholder shown when there is no version resource.
    QString versionProperty = QStringLiteral("Version x.xx.xx");
};

// The version as the about dialog shows it: "1.0.16.0" gives "1.00.16b0" with the build number
// and "1.00.16" without; without a version resource the placeholder gives "x.xx.xx".
QString ExtractVersion(bool includeBuildNumber, const VersionInfoOptions &options = {});
