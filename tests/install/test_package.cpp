/*
 * Builds one Debian package with cpack in initTestCase, and both checks read that file: its
 * control fields through dpkg-deb, and lintian's verdict. A skip or failure in initTestCase stops
 * the other slots, so they never run with an empty package path.
 */
#include "ToolRun.h"

#include <QDir>

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

// Builds the Debian package from this build, as scripts/package.sh does, and checks its
// dependencies and lintian's verdict. Without Debian's packaging tools there is nothing to check.
class TestPackage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dependenciesOfTheLinkedLibraries();
    void lintianFindsNoError();

private:
    QString Field(const QString &name) const;

    QTemporaryDir m_output;
    QString m_package;
};

void TestPackage::initTestCase() {
    // Field queries need dpkg-deb, and the test comment ties the package build to dpkg-shlibdeps,
    // so both must be present.
    if (FindTool("dpkg-shlibdeps").isEmpty() || FindTool("dpkg-deb").isEmpty())
        QSKIP("dpkg-shlibdeps is not installed (Debian package dpkg-dev): no package to build");
    QVERIFY(m_output.isValid());
    const ToolRun cpack =
        RunTool(QStringLiteral(CUVARIUM_CPACK), {"-G", "DEB", "-B", m_output.path()},
                QStringLiteral(CUVARIUM_BUILD_DIR));
    QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.output));
    const QStringList packages =
        QDir(m_output.path()).entryList({QStringLiteral("cuvarium_*.deb")}, QDir::Files);
    // Exactly one matching package, so the path below is unambiguous.
    QCOMPARE(packages.size(), 1);
    m_package = m_output.filePath(packages.first());
}

QString TestPackage::Field(const QString &name) const {
    // The exit code is ignored; an absent field yields empty or error text that the later
    // comparisons reject.
    return RunTool(FindTool("dpkg-deb"), {"--field", m_package, name}).output.trimmed();
}

void TestPackage::dependenciesOfTheLinkedLibraries() {
    const QStringList depends = Field("Depends").split(", ");
    // From dpkg-shlibdeps, with the versions the binaries need ...
    for (const char *library :
         {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6network6", "libc6", "libstdc++6"}) {
        const bool found = std::any_of(depends.begin(), depends.end(), [&](const QString &entry) {
            // The entry must carry a lower version bound; a bare library name fails.
            return entry.startsWith(QString(library) + " (>= ");
        });
        QVERIFY2(found, qPrintable(library + QStringLiteral(" in ") + depends.join(", ")));
    }
    // ... and what Qt loads at run time, which no linker sees.
    QVERIFY(depends.contains("qt6-qpa-plugins"));
    QVERIFY(depends.contains("libqt6svg6"));
    QCOMPARE(Field("Package"), QStringLiteral("cuvarium"));
}

void TestPackage::lintianFindsNoError() {
    const QString lintian = FindTool("lintian");
    if (lintian.isEmpty())
        QSKIP("lintian is not installed (Debian package lintian)");
    // Fails only on lintian errors; warnings still pass.
    const ToolRun run = RunTool(lintian, {"--fail-on", "error", m_package});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    // Any error tag in the output fails the check, even when the exit code is 0.
    QVERIFY2(!run.output.contains(QStringLiteral("E: ")), qPrintable(run.output));
}

QTEST_GUILESS_MAIN(TestPackage)
#include "test_package.moc"
