#pragma once

#include <QString>

// The version data of a program file: its description, copyright, company and file version.
struct VersionResource {
    QString fileDescription;
    QString legalCopyright;
    QString companyName;
    QString fileVersion; // "major.minor.release.build"; empty when there is none

    bool Available() const { return !fileVersion.isEmpty(); }
};

// This program's own version data, set by the build on every platform.
VersionResource ProgramVersionResource();
