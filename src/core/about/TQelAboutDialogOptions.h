#pragma once

#include <QFlags>

// What the about box shows and how it writes the version.
enum class TQelAboutDialogOption {
    opEnableVersionInfo = 0x001, // name, version and copyright from the program's version data
    opFormatVersionInfo = 0x002, // two-digit version parts, the build as " - Build n"
    opShowAuthor = 0x004,
    opShowBuild64bit = 0x008, // " (64-bit)" after the version
    opShowBuildNumber = 0x010,
    opShowToolLogo = 0x020, // the development tool's logo
    opShowEmail = 0x040,
    opShowOSInfo = 0x080,
    opShowText = 0x100,
    opShowURL = 0x200,
    opShowWindowsLogo = 0x400,
};
Q_DECLARE_FLAGS(TQelAboutDialogOptions, TQelAboutDialogOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TQelAboutDialogOptions)

// The options a new about component starts with.
inline TQelAboutDialogOptions DefaultAboutDialogOptions() {
    using O = TQelAboutDialogOption;
    return O::opEnableVersionInfo | O::opFormatVersionInfo | O::opShowAuthor |
           O::opShowBuildNumber | O::opShowEmail | O::opShowOSInfo | O::opShowText | O::opShowURL;
}
