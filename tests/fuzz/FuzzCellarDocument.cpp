// The cellar reader on any bytes: it must come back with rows or an error, and a document it
// accepts must write, read back to the same tables and write again to the same bytes.

#include "FuzzCheck.h"
#include "cellar/Cellar.h"
#include "document/CellarDocument.h"

#include <QBuffer>

namespace {

QList<QStringList> Dump(const Cellar &cellar) {
    QList<QStringList> rows;
    for (const CellarTable *table :
         {&cellar.Wines(), &cellar.Producers(), &cellar.Appellations()}) {
        rows.append({QStringLiteral("table")});
        for (int row = 0; row < table->RowCount(); ++row) {
            QStringList cells = table->RowCells(row);
            if (table->HasReferenceCounts())
                cells.append(QString::number(table->ReferenceCount(row)));
            rows.append(cells);
        }
    }
    return rows;
}

bool Read(QByteArray bytes, Cellar &cellar) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadCellarDocument(buffer, cellar, QStringLiteral("fuzz.xml")).ok;
}

QByteArray Write(const Cellar &cellar) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    FUZZ_CHECK(WriteCellarDocument(buffer, cellar).ok);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzSetUp();
    Cellar cellar;
    if (!Read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), cellar))
        return 0;
    const QByteArray first = Write(cellar);
    Cellar again;
    FUZZ_CHECK(Read(first, again));
    FUZZ_CHECK(Dump(again) == Dump(cellar));
    FUZZ_CHECK(Write(again) == first);
    return 0;
}
