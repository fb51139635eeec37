#pragma once

#include <QString>

// What a source text of the update check (the update list, the release notes, the installer)
// is: a web address, a network path ("\\server\share\file") or neither.
enum class UpdateSourceKind { Url, NetworkPath, Invalid };

// A network path begins with two backslashes. A URL is any other text that is a valid absolute
// http or https address with a host; "https" sources are fetched over TLS. Other schemes
// (file:, ftp:, ...) are invalid sources, so that a list cannot make the program read local
// files or open other programs.
UpdateSourceKind ClassifySource(const QString &source);

// The name of the file a source downloads: for a URL the text after its last "/", for a network
// path the text after its last "\". Empty for other sources and for names that could not be a
// plain file name in the download folder (empty, "." or "..", holding a folder separator, a
// drive or stream colon, wildcards or control characters), so that the source never chooses
// where outside that folder the file is written.
QString DownloadFileName(const QString &source);

// "\"<source>\" is an invalid source."
QString InvalidSourceMessage(const QString &source);
