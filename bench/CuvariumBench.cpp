// cuvarium-bench: prints how fast cellar documents are read and written, how much memory a
// read takes, what the window's commands, the statistics and the consistency check cost beside
// a read, and how CSV import and export compare with their floors. Not a test: it judges
// nothing, it only reports figures.
//
//   cuvarium-bench [--input FILE]... [--generator gen-cellar.py]
//                  [--sizes 1000,10000,100000,1000000] [--runs N] [--degenerate MB]
//
// Without --input it generates cellars of the given sizes in a temporary folder, and CSV files of
// the same sizes for the import. Each timing is the best of several runs (one for files over
// 100 MB); peak memory is measured in a child process of this program, so that each measurement
// starts from a fresh heap. Then it reads degenerate documents of the given size (100 MB by
// default, 0 for none): rows without attributes and rows with a different short text each, the
// cases that cost the most memory per byte of file.

#include "BenchSupport.h"
#include "FilterBench.h"
#include "InterchangeBench.h"
#include "WindowBench.h"
#include "analysis/ConsistencyCheck.h"
#include "analysis/Statistics.h"
#include "cellar/Cellar.h"
#include "document/CellarDocument.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>

namespace {

struct Options {
    QStringList inputs;
    QString generator = QStringLiteral(CUVARIUM_GEN_CELLAR);
    QList<int> sizes = {1000, 10000, 100000, 1000000};
    int runs = 0; // 0: chosen by size
    int degenerateMegabytes = 100;
};

// The figures of one document.
struct Figures {
    QString label;
    qint64 fileBytes = 0;
    int wines = 0;
    double readMs = 0;
    double parseMs = 0;
    double writeMs = 0;
    double saveMs = 0;
    qint64 readPeakBytes = 0;
    qint64 parsePeakBytes = 0;
    double statisticsMs = 0;
    double checkMs = 0;
    WindowFigures window;
    FilterFigures filter;
};

void Fail(const QString &message) {
    std::fprintf(stderr, "cuvarium-bench: %s\n", qPrintable(message));
    std::exit(1);
}

void Usage() {
    std::fprintf(stderr, "usage: cuvarium-bench [--input FILE]... [--generator gen-cellar.py] "
                         "[--sizes N,N,...] [--runs N] [--degenerate MB]\n");
    std::exit(2);
}

// A field of /proc/self/status ("VmRSS", "VmHWM") in bytes, or -1.
qint64 StatusBytes(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

void LoadOrFail(const QString &file, Cellar &cellar) {
    const DocumentResult result = OpenXMLFile(file, cellar);
    if (!result.ok)
        Fail(result.message);
}

// A bare pugixml parse of the file (escapes and attribute whitespace decoded, no checks beyond
// pugixml's own), touching every attribute's name and value once: the floor that the reader,
// which checks everything XML requires, is compared with.
quint64 BareParse(const QString &file) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(
        QFile::encodeName(file).constData(), pugi::parse_escapes | pugi::parse_wconv_attribute);
    if (!parsed)
        Fail(QStringLiteral("pugixml cannot parse %1: %2").arg(file, parsed.description()));
    quint64 sum = 0;
    const pugi::xml_node root = document;
    pugi::xml_node node = root.first_child();
    while (node) {
        for (pugi::xml_attribute attribute = node.first_attribute(); attribute;
             attribute = attribute.next_attribute())
            sum += quint64(quint8(attribute.name()[0])) + quint8(attribute.value()[0]);
        if (const pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
            if (node == root)
                node = pugi::xml_node();
        }
        if (node)
            node = node.next_sibling();
    }
    return sum;
}

// Reading into an empty cellar; freeing the previous one is not part of the time.
double MeasureRead(const QString &file, int runs, int *wines) {
    std::unique_ptr<Cellar> cellar;
    const double best = BestOf(
        runs, [&] { cellar = std::make_unique<Cellar>(); }, [&] { LoadOrFail(file, *cellar); });
    *wines = cellar->Wines().RowCount();
    return best;
}

double MeasureBareParse(const QString &file, int runs) {
    volatile quint64 sink = 0;
    return BestOf(runs, {}, [&] { sink = sink + BareParse(file); });
}

// Writing the document to a plain file: the writer's own cost.
double MeasureWrite(const QString &file, const QString &target, int runs) {
    Cellar cellar;
    LoadOrFail(file, cellar);
    // A new file each time: rewriting a truncated file costs ext4 an early flush on close.
    return BestOf(
        runs, [&] { QFile::remove(target); },
        [&] {
            QFile out(target);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                Fail(out.errorString());
            const DocumentResult result = WriteCellarDocument(out, cellar);
            if (!result.ok)
                Fail(result.message);
        });
}

// The Save command's path: backup copy of the previous file, temporary file, synced rename.
double MeasureSave(const QString &file, const QString &target, int runs) {
    Cellar cellar;
    LoadOrFail(file, cellar);
    const DocumentResult first = SaveXMLFile(target, cellar);
    if (!first.ok)
        Fail(first.message);
    return BestOf(runs, {}, [&] {
        const DocumentResult result = SaveXMLFile(target, cellar);
        if (!result.ok)
            Fail(result.message);
    });
}

// The Statistics command's computation: the six lists, totals, shares, sorts and date range.
double MeasureStatistics(const QString &file, int runs) {
    Cellar cellar;
    LoadOrFail(file, cellar);
    volatile qsizetype sink = 0;
    return BestOf(runs, {}, [&] {
        const StatisticsResult result = ComputeStatistics(cellar.Wines());
        sink = sink + result.List(StatisticsList::Producers).size();
    });
}

// The consistency check on a freshly read cellar each time (it repairs what it walks), every
// warning answered at once.
double MeasureCheck(const QString &file, int runs) {
    std::unique_ptr<Cellar> cellar;
    volatile int sink = 0;
    return BestOf(
        runs,
        [&] {
            cellar = std::make_unique<Cellar>();
            LoadOrFail(file, *cellar);
        },
        [&] {
            const ConsistencyCheckResult result =
                CheckConsistency(*cellar, [](const ConsistencyWarning &) { return true; });
            sink = sink + result.regionsFixed;
        });
}

// Runs one measurement in a child process of this program and returns how far its resident
// memory grew at the peak.
qint64 MeasurePeakInChild(const QString &what, const QString &file) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), what, file});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        Fail(QStringLiteral("the %1 measurement of %2 failed").arg(what, file));
    return child.readAllStandardOutput().trimmed().toLongLong();
}

// The child's side: prints the growth of resident memory from before the work to its peak.
int RunChild(const QString &what, const QString &file) {
    const qint64 before = StatusBytes("VmRSS");
    // Start the high-water mark here where the kernel allows it; else the start-up peak is
    // below the work's anyway.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
    clearRefs.close();
    if (what == QLatin1String("read")) {
        Cellar cellar;
        LoadOrFail(file, cellar);
    } else if (what == QLatin1String("read-any")) {
        Cellar cellar;
        OpenXMLFile(file, cellar);
    } else if (what == QLatin1String("parse")) {
        BareParse(file);
    } else {
        return 2;
    }
    const qint64 peak = StatusBytes("VmHWM");
    std::printf("%lld\n", static_cast<long long>(peak < 0 || before < 0 ? -1 : peak - before));
    return 0;
}

QString Generate(const QString &generator, int wines, const QString &folder,
                 const QString &format = QStringLiteral("xml")) {
    const QString out = folder + QStringLiteral("/cellar-%1.%2").arg(wines).arg(format);
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedChannels);
    python.start(QStringLiteral("python3"),
                 {generator, QStringLiteral("--wines"), QString::number(wines),
                  QStringLiteral("--format"), format, QStringLiteral("--out"), out,
                  QStringLiteral("--quiet")});
    if (!python.waitForFinished(-1) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0)
        Fail(QStringLiteral("cannot generate a cellar of %1 wines with %2")
                 .arg(wines)
                 .arg(generator));
    return out;
}

Figures MeasureDocument(const QString &file, const QString &scratch, int runs) {
    Figures figures;
    figures.label = QFileInfo(file).fileName();
    figures.fileBytes = QFileInfo(file).size();
    if (runs <= 0)
        runs = figures.fileBytes > (qint64(100) << 20) ? 1
               : figures.fileBytes > (qint64(8) << 20) ? 3
                                                       : 7;
    figures.readMs = MeasureRead(file, runs, &figures.wines);
    figures.parseMs = MeasureBareParse(file, runs);
    figures.writeMs = MeasureWrite(file, scratch + QStringLiteral("/written.xml"), runs);
    figures.saveMs = MeasureSave(file, scratch + QStringLiteral("/saved.xml"), runs);
    figures.readPeakBytes = MeasurePeakInChild(QStringLiteral("read"), file);
    figures.parsePeakBytes = MeasurePeakInChild(QStringLiteral("parse"), file);
    figures.statisticsMs = MeasureStatistics(file, runs);
    figures.checkMs = MeasureCheck(file, runs);
    figures.window = MeasureWindow(file, runs);
    figures.filter = MeasureFilter(file, runs);
    return figures;
}

void PrintFigures(const Figures &f) {
    const double bytes = double(std::max<qint64>(f.fileBytes, 1));
    std::printf("%s: %d wines, %lld bytes\n", qPrintable(f.label), f.wines,
                static_cast<long long>(f.fileBytes));
    std::printf("  read into the tables  %9.2f ms\n", f.readMs);
    std::printf("  bare pugixml parse    %9.2f ms  (DOM, every attribute visited)\n", f.parseMs);
    std::printf("  write                 %9.2f ms  (to a plain file)\n", f.writeMs);
    std::printf("  save                  %9.2f ms  (backup copy, temporary file, rename)\n",
                f.saveMs);
    std::printf("  read / parse          %9.2f\n", f.readMs / f.parseMs);
    std::printf("  write / read          %9.2f\n", f.writeMs / f.readMs);
    // Without /proc (not Linux) the child reports -1.
    std::printf("  peak memory of read   %9.2f bytes per byte of file (%.1f MB)\n",
                double(f.readPeakBytes) / bytes, double(f.readPeakBytes) / 1048576.0);
    std::printf("  peak memory of parse  %9.2f bytes per byte of file (%.1f MB)\n",
                double(f.parsePeakBytes) / bytes, double(f.parsePeakBytes) / 1048576.0);
    const WindowFigures &w = f.window;
    std::printf("  open in the window    %9.2f ms  (views refreshed, no sort after open)\n",
                w.openMs);
    std::printf("  open, sorted          %9.2f ms  (with the three multi-column sorts)\n",
                w.openSortedMs);
    std::printf("  SortWines             %9.2f ms  (seven stable sorts)\n", w.sortWinesMs);
    std::printf("  one Add after OK      %9.2f ms  (row, counts, SortAsIs, view refresh)\n",
                w.addMs);
    std::printf("  Clear of the wines    %9.2f ms  (recorded for undo)\n", w.clearMs);
    std::printf("  undo of that Clear    %9.2f ms  (every wine and count back, views reset)\n",
                w.undoClearMs);
    std::printf("  window open / read    %9.2f\n", w.openMs / f.readMs);
    std::printf("  SortWines / read      %9.2f\n", w.sortWinesMs / f.readMs);
    std::printf("  Add / read            %9.2f\n", w.addMs / f.readMs);
    std::printf("  undo Clear / read     %9.2f\n", w.undoClearMs / f.readMs);
    const FilterFigures &q = f.filter;
    std::printf("  filter, first key     %9.2f ms  (\"%s\": every row tested, view repainted)\n",
                q.firstKeyMs, qPrintable(q.typed.left(1)));
    std::printf("  filter, next keys     %9.2f ms  (mean; slowest %.2f ms; %d rows left)\n",
                q.narrowMeanMs, q.narrowMaxMs, q.shownAfterWord);
    std::printf("  filter, backspace     %9.2f ms  (slowest; every row tested again)\n",
                q.backspaceMaxMs);
    std::printf("  filter, Escape        %9.2f ms  (all rows shown again)\n", q.clearMs);
    std::printf("  filter alone          %9.2f ms  (first key; next keys at most %.2f ms)\n",
                q.coreFirstMs, q.coreNarrowMaxMs);
    std::printf("  Ready to Drink        %9.2f ms\n", q.readyToDrinkMs);
    const double slowestKey = std::max({q.firstKeyMs, q.narrowMaxMs, q.backspaceMaxMs, q.clearMs});
    std::printf("  slowest key / read    %9.3f  (the budget is 0.1)\n", slowestKey / f.readMs);
    std::printf("  statistics            %9.2f ms  (six lists, shares, sorts, date range)\n",
                f.statisticsMs);
    std::printf("  consistency check     %9.2f ms  (repairs of wines and producers)\n", f.checkMs);
    std::printf("  statistics / read     %9.2f\n", f.statisticsMs / f.readMs);
    std::printf("  check / read          %9.2f\n\n", f.checkMs / f.readMs);
}

void PrintTable(const QList<Figures> &all) {
    std::printf("%8s %9s %9s %9s %9s %9s %10s %10s %9s %10s %10s %9s %10s %10s\n", "wines",
                "file MB", "read ms", "parse ms", "write ms", "save ms", "read/parse", "write/read",
                "peak B/B", "open/read", "sort/read", "add/read", "stats/read", "check/read");
    for (const Figures &f : all) {
        std::printf(
            "%8d %9.2f %9.2f %9.2f %9.2f %9.2f %10.2f %10.2f %9.2f %10.2f %10.2f %9.3f %10.3f "
            "%10.3f\n",
            f.wines, double(f.fileBytes) / 1048576.0, f.readMs, f.parseMs, f.writeMs, f.saveMs,
            f.readMs / f.parseMs, f.writeMs / f.readMs,
            double(f.readPeakBytes) / double(std::max<qint64>(f.fileBytes, 1)),
            f.window.openMs / f.readMs, f.window.sortWinesMs / f.readMs, f.window.addMs / f.readMs,
            f.statisticsMs / f.readMs, f.checkMs / f.readMs);
    }
}

// A document of about `bytes` bytes made of one row repeated, `row` holding %1 for a number
// that makes each row's text different.
QString WriteDegenerate(const QString &folder, const QString &name, const QByteArray &row,
                        qint64 bytes) {
    const QString path = folder + QLatin1Char('/') + name;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        Fail(out.errorString());
    QByteArray chunk = "<Cuvarium>\n";
    const bool numbered = row.contains("%1");
    for (qint64 written = 0, n = 0; written < bytes; ++n) {
        if (numbered)
            chunk += QByteArray(row).replace("%1", QByteArray::number(n, 36));
        else
            chunk += row;
        if (chunk.size() >= (1 << 20)) {
            written += chunk.size();
            out.write(chunk);
            chunk.clear();
        }
    }
    chunk += "</Cuvarium>\n";
    out.write(chunk);
    return path;
}

// Reads degenerate documents once each and reports the time, the outcome and the peak memory
// per byte of file, which the reader keeps within its bound by refusing what would exceed it.
void MeasureDegenerate(const QString &folder, int megabytes) {
    if (megabytes <= 0)
        return;
    const qint64 bytes = qint64(megabytes) << 20;
    const QList<QPair<QString, QByteArray>> kinds = {
        {QStringLiteral("empty-rows.xml"), QByteArray("<Wine/>\n")},
        {QStringLiteral("distinct-notes.xml"), QByteArray("<Wine Notes=\"%1\"/>\n")},
        {QStringLiteral("empty-producers.xml"), QByteArray("<Producer/>\n")},
    };
    std::printf("\ndegenerate documents of %d MB\n", megabytes);
    for (const auto &[name, row] : kinds) {
        const QString file = WriteDegenerate(folder, name, row, bytes);
        const qint64 size = QFileInfo(file).size();
        DocumentResult result;
        int rows = 0;
        const double ms = BestOf(1, {}, [&] {
            Cellar cellar;
            result = OpenXMLFile(file, cellar);
            rows = cellar.TotalRowCount();
        });
        const qint64 peak = MeasurePeakInChild(QStringLiteral("read-any"), file);
        std::printf("  %-20s %9.2f ms  peak %6.2f bytes per byte of file (%.1f MB)  %s\n",
                    qPrintable(name), ms, double(peak) / double(size), double(peak) / 1048576.0,
                    result.ok ? qPrintable(QStringLiteral("read, %1 rows").arg(rows))
                              : qPrintable(QStringLiteral("refused: ") + result.message));
        QFile::remove(file);
    }
}

Options ParseOptions(const QStringList &arguments) {
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == QLatin1String("--input") && hasValue) {
            options.inputs.append(arguments[++i]);
        } else if (argument == QLatin1String("--generator") && hasValue) {
            options.generator = arguments[++i];
        } else if (argument == QLatin1String("--sizes") && hasValue) {
            options.sizes.clear();
            for (const QString &size : arguments[++i].split(QLatin1Char(','))) {
                bool ok = false;
                options.sizes.append(size.toInt(&ok));
                if (!ok || options.sizes.last() <= 0)
                    Usage();
            }
        } else if (argument == QLatin1String("--runs") && hasValue) {
            options.runs = arguments[++i].toInt();
        } else if (argument == QLatin1String("--degenerate") && hasValue) {
            options.degenerateMegabytes = arguments[++i].toInt();
        } else {
            Usage();
        }
    }
    return options;
}

} // namespace

int main(int argc, char **argv) {
    // The window measurements need no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--child"))
        return RunChild(arguments[2], arguments[3]);
    const Options options = ParseOptions(arguments);

    QTemporaryDir scratch;
    if (!scratch.isValid())
        Fail(QStringLiteral("cannot create a temporary folder"));
    QStringList files = options.inputs;
    for (const QString &file : files) {
        if (!QFileInfo(file).isFile())
            Fail(QStringLiteral("no such file: %1").arg(file));
    }
    QHash<QString, QString> csvFiles; // document -> CSV file of the same wines
    if (files.isEmpty()) {
        for (const int wines : options.sizes) {
            files.append(Generate(options.generator, wines, scratch.path()));
            csvFiles.insert(files.last(), Generate(options.generator, wines, scratch.path(),
                                                   QStringLiteral("csv")));
        }
    }

    QList<Figures> all;
    for (const QString &file : files) {
        all.append(MeasureDocument(file, scratch.path(), options.runs));
        PrintFigures(all.last());
        InterchangeFigures interchange;
        const int runs = options.runs > 0                           ? options.runs
                         : all.last().fileBytes > (qint64(8) << 20) ? 3
                                                                    : 7;
        if (csvFiles.contains(file))
            MeasureCsvImport(csvFiles.value(file), runs, interchange);
        MeasureCsvExport(file, scratch.path(), runs, interchange);
        PrintInterchangeFigures(interchange);
        std::fflush(stdout);
    }
    PrintTable(all);
    MeasureDegenerate(scratch.path(), options.degenerateMegabytes);
    return 0;
}
