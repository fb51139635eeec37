/*
 * Computes a file's digest with Qt's hash classes and compares it with a checksum from an update
 * list. FileDigest maps the hash type to an algorithm, hashes the whole file and returns lowercase
 * hex. ChecksumMatches builds on FileDigest and treats an empty digest as no match.
 */
#include "UpdateChecksum.h"

#include <QCryptographicHash>
#include <QFile>

#include <optional>

namespace {

std::optional<QCryptographicHash::Algorithm> AlgorithmOf(THashType type) {
    switch (type) {
    case THashType::htMD5:
        return QCryptographicHash::Md5;
    case THashType::htSHA1:
        return QCryptographicHash::Sha1;
    case THashType::htSHA256:
        return QCryptographicHash::Sha256;
    case THashType::htNone:
        break;
    }
    return std::nullopt;
}

} // namespace

QString FileDigest(const QString &path, THashType type) {
    const std::optional<QCryptographicHash::Algorithm> algorithm = AlgorithmOf(type);
    QFile file(path);
    if (!algorithm || !file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(*algorithm);
    // A read error part way through also gives an empty digest, so a partly read file never yields
    // a hash.
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

bool ChecksumMatches(const QString &path, THashType type, const QString &expected) {
    const QString digest = FileDigest(path, type);
    return !digest.isEmpty() && digest.compare(expected.trimmed(), Qt::CaseInsensitive) == 0;
}
