#include "DefFile.h"

#include "cellar/Cellar.h"
#include "cellar/CellarColumn.h"
#include "cellar/CellarSorter.h"
#include "cellar/CellarTable.h"
#include "cellar/CellarUpdateGuard.h"
#include "text/TQelBreakApart.h"

#include <QFileInfo>

#include <utility>

namespace {

const QString kFieldSeparator = QStringLiteral("\t");
constexpr QChar kPlaceSeparator = u'|';
constexpr QChar kCommentMark = u'#';

bool KeepGoing(const DefProgress &progress, qint64 done, qint64 total) {
    return !progress || progress(done, total);
}

} // namespace

DefImportResult ImportFromDEFFile(const QString &path, Cellar &cellar,
                                  const DefImportOptions &options, const DefProgress &progress) {
    DefImportResult result;
    if (!QFileInfo(path).isFile())
        return result;
    result.fileFound = true;

    const TextFileContent content = ReadTextFile(path);
    if (!content.ok) {
        result.ok = false;
        result.message = content.message;
        return result;
    }

    TQelBreakApart splitter;
    splitter.SetBreakString(kFieldSeparator);
    splitter.SetAllowEmptyString(false);

    CellarTable &appellations = cellar.Appellations();
    const qint64 total = content.lines.size();
    {
        CellarUpdateGuard update(cellar);
        for (qint64 index = 0; index < total; ++index) {
            if (!KeepGoing(progress, index, total)) {
                result.stopped = true;
                break;
            }
            const QString &line = content.lines.at(index);
            if (line.isEmpty() || line.front() == kCommentMark)
                continue;

            splitter.SetBaseString(line);
            splitter.BreakApart();
            const QStringList &fields = splitter.StringList();
            if (fields.size() < 2) {
                ++result.errorCount;
                continue;
            }
            const QString &key = fields.at(0);
            const QString &place = fields.at(1);
            const qsizetype bar = place.indexOf(kPlaceSeparator);
            const QString region = bar < 0 ? place : place.left(bar);
            const QString country = bar < 0 ? QString() : place.mid(bar + 1);

            // The key index makes this lookup constant time; an unchanged caption keeps it valid.
            const int row = appellations.FindListItem(key, AppellationColumn::Appellation);
            if (row >= 0) {
                result.changed = result.changed ||
                                 appellations.Cell(row, AppellationColumn::Region) != region ||
                                 appellations.Cell(row, AppellationColumn::Country) != country;
                appellations.SetCell(row, AppellationColumn::Region, region);
                appellations.SetCell(row, AppellationColumn::Country, country);
            } else {
                appellations.AppendRow({key, region, country}, 0);
                result.changed = true;
            }
            ++result.importedCount;
        }

        if (options.sortDataOnMultipleColumns && result.importedCount > 0) {
            if (options.sorter) {
                SortAppellations(*options.sorter, appellations);
            } else {
                const CellarSorter sorter;
                SortAppellations(sorter, appellations);
            }
        }
    }
    cellar.SetAppellationsChanged(true);
    return result;
}

TextFileResult ExportToDEFFile(const QString &path, const CellarTable *appellations,
                               const DefProgress &progress) {
    QStringList lines;
    if (appellations) {
        const int rows = appellations->RowCount();
        lines.reserve(rows);
        for (int row = 0; row < rows; ++row) {
            if (!KeepGoing(progress, row, rows))
                break;
            lines.append(appellations->Cell(row, AppellationColumn::Appellation) + kFieldSeparator +
                         appellations->Cell(row, AppellationColumn::Region) + kPlaceSeparator +
                         appellations->Cell(row, AppellationColumn::Country));
        }
    }
    return WriteTextFile(path, lines);
}

QStringList ReadNameList(const QString &path, QString *error) {
    TextFileContent content = ReadTextFile(path);
    if (error)
        *error = content.message;
    if (!content.ok)
        return {};
    return std::move(content.lines);
}
