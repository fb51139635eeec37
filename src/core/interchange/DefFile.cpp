/*
 * Reads and writes DEF appellation lists, and reads name lists, through the program's text-file
 * layer. Import reads all lines first. Then, inside one update guard, it splits each line at tabs,
 * divides the place at its first "|", and updates or appends an Appellations row, sorting
 * afterwards when asked. Export walks the table in row order and builds a tab-and-bar line for
 * each row that RepresentableInDefFile accepts. It writes the lines in one go and names the rows
 * it left out in a warning.
 */
#include "DefFile.h"

#include <QCoreApplication>
#include <QDir>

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

// An empty callback means no one can ask to stop, so the work always goes on.
bool KeepGoing(const DefProgress &progress, qint64 done, qint64 total) {
    return !progress || progress(done, total);
}

} // namespace

DefImportResult ImportFromDEFFile(const QString &path, Cellar &cellar,
                                  const DefImportOptions &options, const DefProgress &progress) {
    DefImportResult result;
    // A missing path returns with fileFound still false, so the caller shows nothing.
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
    // Empty pieces are dropped, so "Name\t\tRegion|Country" still gives two fields.
    splitter.SetAllowEmptyString(false);

    CellarTable &appellations = cellar.Appellations();
    const qint64 total = content.lines.size();
    {
        CellarUpdateGuard update(cellar);
        for (qint64 index = 0; index < total; ++index) {
            // The callback sees the index of the line about to be handled; stopping keeps the rows
            // already changed or added.
            if (!KeepGoing(progress, index, total)) {
                result.stopped = true;
                break;
            }
            const QString &line = content.lines.at(index);
            // Only the first character marks a comment; a "#" later in the line is data.
            if (line.isEmpty() || line.front() == kCommentMark)
                continue;

            splitter.SetBaseString(line);
            splitter.BreakApart();
            const QStringList &fields = splitter.StringList();
            // A line without a tab, such as "Chablis" alone, has one field and counts as an error.
            if (fields.size() < 2) {
                ++result.errorCount;
                continue;
            }
            const QString &key = fields.at(0);
            const QString &place = fields.at(1);
            // Only the first bar divides: "Burgundy|France" gives Burgundy and France, "Loire"
            // gives Loire and an empty country, and "A|B|C" gives A and "B|C".
            const qsizetype bar = place.indexOf(kPlaceSeparator);
            const QString region = bar < 0 ? place : place.left(bar);
            const QString country = bar < 0 ? QString() : place.mid(bar + 1);

            // The key index makes this lookup constant time; an unchanged caption keeps it valid.
            const int row = appellations.FindListItem(key, AppellationColumn::Appellation);
            if (row >= 0) {
                // changed rises only when a cell really differs; the cells are written either way.
                result.changed = result.changed ||
                                 appellations.Cell(row, AppellationColumn::Region) != region ||
                                 appellations.Cell(row, AppellationColumn::Country) != country;
                appellations.SetCell(row, AppellationColumn::Region, region);
                appellations.SetCell(row, AppellationColumn::Country, country);
            } else {
                appellations.AppendRow({key, region, country}, 0);
                result.changed = true;
            }
            // Updates count as imports even when they change nothing.
            ++result.importedCount;
        }

        // Without an import the table keeps its order; the sorter built here is a default one used
        // only for this sort.
        if (options.sortDataOnMultipleColumns && result.importedCount > 0) {
            if (options.sorter) {
                SortAppellations(*options.sorter, appellations);
            } else {
                const CellarSorter sorter;
                SortAppellations(sorter, appellations);
            }
        }
    }
    // Set after the guard's scope has closed, and set even when nothing was imported or the import
    // was stopped.
    cellar.SetAppellationsChanged(true);
    return result;
}

TextFileResult ExportToDEFFile(const QString &path, const CellarTable *appellations,
                               const DefProgress &progress) {
    QStringList lines;
    QStringList leftOut;
    if (appellations) {
        const int rows = appellations->RowCount();
        lines.reserve(rows);
        // The row index goes to the callback before each row; a stop breaks out, and the lines
        // made so far are still written.
        for (int row = 0; row < rows; ++row) {
            if (!KeepGoing(progress, row, rows))
                break;
            const QString &name = appellations->Cell(row, AppellationColumn::Appellation);
            const QString &region = appellations->Cell(row, AppellationColumn::Region);
            const QString &country = appellations->Cell(row, AppellationColumn::Country);
            // A row the reader could not give back is skipped and remembered by name for the
            // warning.
            if (!RepresentableInDefFile(name, region, country)) {
                leftOut.append(name);
                continue;
            }
            // For example Chablis, Burgundy and France give "Chablis<tab>Burgundy|France".
            lines.append(name + kFieldSeparator + region + kPlaceSeparator + country);
        }
    }
    // The file is written even with no lines, so a missing table leaves an empty file.
    TextFileResult result = WriteTextFile(path, lines);
    // The warning is added only when the write succeeded, so a failed write reports just its
    // failure.
    if (result.ok && !leftOut.isEmpty()) {
        // Named one a line, the first few; the count says how many there are in all.
        constexpr qsizetype kNamed = 10;
        // With 12 rows left out, the first 10 names are quoted and followed by "..."; the count in
        // the message still says 12.
        QStringList named = leftOut.first(std::min(kNamed, leftOut.size()));
        for (QString &entry : named)
            entry = QLatin1Char('"') + entry + QLatin1Char('"');
        if (leftOut.size() > kNamed)
            named.append(QStringLiteral("..."));
        result.warning = QCoreApplication::translate(
                             "DefFile", "%1 appellation(s) could not be written to \"%2\", "
                                        "because a DEF file would not read them back as they "
                                        "are (a name that is empty or starts with \"#\", a tab "
                                        "or line break, or a \"|\" in the region):")
                             .arg(leftOut.size())
                             .arg(QDir::toNativeSeparators(path)) +
                         QLatin1Char('\r') + named.join(QLatin1Char('\r'));
    }
    return result;
}

// An empty name would make the line start with a tab whose empty piece is dropped, so the place
// would be read as the key. A "|" in the country is allowed, since the reader gives the country
// everything after the first bar.
bool RepresentableInDefFile(const QString &name, const QString &region, const QString &country) {
    // The reader cuts at tabs dropping empty pieces, ends lines at CR and LF, takes a leading
    // "#" for a comment and the first "|" for the end of the region.
    const auto breaksLine = [](const QString &text) {
        return text.contains(u'\t') || text.contains(u'\r') || text.contains(u'\n');
    };
    return !name.isEmpty() && name.front() != kCommentMark && !breaksLine(name) &&
           !breaksLine(region) && !breaksLine(country) && !region.contains(kPlaceSeparator);
}

QStringList ReadNameList(const QString &path, QString *error) {
    TextFileContent content = ReadTextFile(path);
    // The message is copied on success as well, so an earlier error text is replaced.
    if (error)
        *error = content.message;
    if (!content.ok)
        return {};
    // The lines are moved out of the content, not copied.
    return std::move(content.lines);
}
