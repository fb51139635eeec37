/*
 * Fills the program's own version data from fixed texts and the build's version text, so Available
 * holds only when that text is non-empty.
 */
#include "ProgramVersionResource.h"

#include "CuvariumVersion.h"

VersionResource ProgramVersionResource() {
    VersionResource resource;
    resource.fileDescription = QStringLiteral("Cuvarium");
    resource.legalCopyright = QStringLiteral("Copyright \u00A9 2024-2025");
    resource.companyName = QStringLiteral("Korvane");
    resource.fileVersion = QStringLiteral(CUVARIUM_VERSION_TEXT);
    return resource;
}
