#pragma once

#include <QString>

// The common application data folder (shared by all users) in which the program's reference
// lists live, ending with a separator. On Windows the system's program data folder; elsewhere
// the shared data folder of the installation ("<prefix>/share/"), found from the program's own
// folder and the desktop's data folders, so that the lists are also found when the program
// runs from its build folder.
QString CommonApplicationDataFolder(const QString &programFolder);

// The folder of the files that come with the program and that it opens itself (its release
// notes). On Windows and in the build tree that is the executable's folder; an installation that
// follows the file system hierarchy keeps only programs in "<prefix>/bin" and these files in the
// program's shared data folder, "<prefix>/share/Korvane/Cuvarium".
QString ProgramFilesFolder(const QString &executableFolder);

// The user's documents folder, the starting folder of the file dialogs.
QString UserDocumentsFolder();

// Appends the platform's separator when the path does not end with one.
QString WithTrailingSeparator(const QString &path);
