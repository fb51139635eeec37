#pragma once

#include <QString>

// The local file that a network path ("\\server\share\folder\file") is read from. On Windows the
// path itself. Elsewhere, where shares are mounted into the file tree, the path as given or with
// "/" in place of "\" ("//server/share/folder/file"), whichever is an existing absolute path;
// empty when neither exists, so that the read fails as for a share that cannot be reached.
QString NetworkPathLocalFile(const QString &networkPath);
