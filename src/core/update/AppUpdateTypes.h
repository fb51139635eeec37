#pragma once

// The unit in which the update dialogs show file sizes.
enum class TQelAppUpdateFileSizeUnit { Auto, Bytes, KiloBytes, MegaBytes, GigaBytes };

// Which checksum of the update list a download is checked against.
enum class THashType { htNone, htMD5, htSHA1, htSHA256 };
