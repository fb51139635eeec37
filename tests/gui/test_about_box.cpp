/*
 * Runs the About box the way the user reaches it, through the main window's Help > About command,
 * and checks what the box shows and what its links open. AboutFixture takes the place of the modal
 * run: each showing gets the test's steps and then a click on OK. It also records every target
 * handed to the component's environment instead of letting the desktop open it, and points the
 * program file into a temporary folder. The tests cover the default texts and layout, the effect
 * of each display option, the French texts, links and release notes, a memory query that fails and
 * a program without version data.
 */
#include "CuvariumVersion.h"
#include "MainWindowFixture.h"
#include "about/AboutTexts.h"
#include "about/TQelAboutBox.h"
#include "about/TQelAboutDialog.h"
#include "desktop/WindowRoutines.h"

#include <QLabel>
#include <QPushButton>

namespace {

using O = TQelAboutDialogOption;

// The main window with Help > About answered by the test: each showing of the box runs the
// test's steps on it and ends with its OK button, and whatever the box opens is recorded.
struct AboutFixture : MainWindowFixture {
    // Holds the program file named below; a text file beside it with the same base name counts as
    // the release notes in linksAndReleaseNotes, and withoutVersionData writes the program file
    // itself here.
    QTemporaryDir programFolder;
    // Steps for the next showing, replaced by each RunAbout; when empty, the showing only clicks
    // OK.
    std::function<void(TQelAboutBox &)> inBox;
    // Every target passed to the environment's open hook, in the order the box asked for them.
    QStringList opened;
    // Counts the showings of the box, so that RunAbout can tell whether its command opened it at
    // all.
    int shown = 0;
    // The box's result after the OK click of the last showing; stays -1 until the box has been
    // shown once.
    int result = -1;

    AboutFixture() {
        // Any other dialog is answered Rejected, so only the About box runs the steps; the box is
        // shown before the steps so they act on it as the user would see it.
        prompter.modalRunner = [this](QDialog &dialog) {
            auto *box = qobject_cast<TQelAboutBox *>(&dialog);
            if (!box)
                return int(QDialog::Rejected);
            ++shown;
            box->show();
            if (inBox)
                inBox(*box);
            // OK ends every showing, whatever the steps did, and the result is read back from the
            // box after the click.
            QTest::mouseClick(box->findChild<QPushButton *>("OKButton"), Qt::LeftButton);
            result = box->result();
            return result;
        };
        // Always reports success; linksAndReleaseNotes swaps in a hook that fails to get the error
        // message.
        Component().Environment().open = [this](const QString &target) {
            opened << target;
            return true;
        };
        // The program file is only a path here until a test creates it, so the release notes and
        // modification-time checks depend only on files the test writes into programFolder.
        Component().Environment().programFile = programFolder.filePath("cuvarium");
    }

    // Found by object name and dereferenced without a check, so the main window must own a
    // component with exactly this name.
    TQelAboutDialog &Component() const {
        return *window->findChild<TQelAboutDialog *>("QelAboutDialog1");
    }

    // True only when the command showed the box exactly once and OK accepted it; if the action
    // opened no box, shown stays at before and this returns false even when the steps never ran.
    bool RunAbout(std::function<void(TQelAboutBox &)> steps) {
        inBox = std::move(steps);
        const int before = shown;
        window->Actions().about->trigger();
        return shown == before + 1 && result == QDialog::Accepted;
    }
};

// Builds the expected version line, with minor and patch padded to two digits: parts 1, 2, 3 and
// tweak 45 give "Version 1.02.03 - Build 45".
QString ProgramVersionLine() {
    const auto twoDigits = [](int part) {
        return QStringLiteral("%1").arg(part, 2, 10, QChar('0'));
    };
    return QStringLiteral("Version %1.%2.%3 - Build %4")
        .arg(CUVARIUM_VERSION_MAJOR)
        .arg(twoDigits(CUVARIUM_VERSION_MINOR), twoDigits(CUVARIUM_VERSION_PATCH))
        .arg(CUVARIUM_VERSION_TWEAK);
}

} // namespace

// Registers the option type with the meta-type system, which QTest::addColumn and QFETCH need for
// the data-driven test below.
Q_DECLARE_METATYPE(TQelAboutDialogOption)

class TestAboutBox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PrepareGuiTestEnvironment(); }
    void mainWindowBox();
    void visibilityByOption_data();
    void visibilityByOption();
    void frenchTexts();
    void linksAndReleaseNotes();
    void memoryThatCannotBeRead();
    void withoutVersionData();
};

// Checks the box with the component's default options: every label's text, which label is hidden,
// the logos and the look of the two links.
void TestAboutBox::mainWindowBox() {
    AboutFixture f;
    const OperatingSystemInfo system = CurrentOperatingSystem();
    QVERIFY(f.RunAbout([&system](TQelAboutBox &box) {
        const auto text = [&box](const char *name) {
            return box.findChild<QLabel *>(QLatin1String(name))->text();
        };
        QCOMPARE(box.windowTitle(), QStringLiteral("About Cuvarium"));
        QCOMPARE(text("ApplicationLabel"), QStringLiteral("Cuvarium"));
        // The version label ends in " (64-bit)" only on a build with 8-byte pointers.
        const QString bits = sizeof(void *) == 8 ? QStringLiteral(" (64-bit)") : QString();
        QCOMPARE(text("VersionLabel"), ProgramVersionLine() + bits);
        QCOMPARE(text("CopyrightLabel"), QStringLiteral("Copyright \u00A9 2024-2025 Korvane"));
        QVERIFY(text("TextLabel").startsWith("Developed with Qt "));
        QCOMPARE(text("AuthorLabel"), QStringLiteral("Korvane"));
        QCOMPARE(text("EmailLabel"), QStringLiteral("cuvarium@example.org"));
        QCOMPARE(text("URLLabel"), QStringLiteral("https://www.example.org/cuvarium/"));
        QCOMPARE(text("PhysicalMemoryLabel"),
                 "Physical memory available to " + system.systemName + " :");
        QCOMPARE(text("PhysMem"),
                 PhysicalMemoryText(TotalPhysicalMemory().totalBytes, TLangType::ltEnglish));
        QVERIFY(text("PhysMem").endsWith(" KB"));
        QCOMPARE(text("OSInfoLabel"), OperatingSystemLine(system, TLangType::ltEnglish));
        if (system.systemName == "Linux")
            QVERIFY(text("OSInfoLabel").endsWith(" 64-bit (Build " + system.kernelVersion + ")"));

        // With the default options the Windows logo is the only hidden label, on every platform.
        for (QLabel *label : box.findChildren<QLabel *>())
            QVERIFY2(label->isHidden() == (label->objectName() == "WindowsLogoImage"),
                     qPrintable(label->objectName()));
        QVERIFY(!box.ToolLogoImage()->pixmap().isNull());
        QVERIFY(box.ToolLogoImage()->toolTip().contains("Qt"));
        QVERIFY(!box.ProgramIconImage()->pixmap().isNull());
        // The e-mail and home page labels look like links, underlined and dark blue (0, 0, 128);
        // the author label does not.
        for (QLabel *link : {box.EmailLabel(), box.URLLabel()}) {
            QVERIFY(link->font().underline());
            QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        }
        QVERIFY(!box.AuthorLabel()->font().underline());
    }));
    // The component keeps what it showed.
    QCOMPARE(f.Component().Version() + QStringLiteral(" - Build %1").arg(CUVARIUM_VERSION_TWEAK),
             ProgramVersionLine());
    QCOMPARE(f.Component().Copyright(), QStringLiteral("Copyright \u00A9 2024-2025 Korvane"));

    // Escape closes the box with OK too.
    f.prompter.modalRunner = [](QDialog &dialog) {
        // Replaces the fixture's runner, which would have clicked OK, so this run ends by the
        // Escape key alone.
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return dialog.result();
    };
    // Calls the component directly, not through the menu command, so this check does not depend on
    // the fixture's counter.
    QVERIFY(f.Component().Execute());
}

// Pairs each display option with the object name of the one label it governs.
void TestAboutBox::visibilityByOption_data() {
    QTest::addColumn<TQelAboutDialogOption>("option");
    QTest::addColumn<QString>("control");
    QTest::newRow("author") << O::opShowAuthor << "AuthorLabel";
    QTest::newRow("e-mail") << O::opShowEmail << "EmailLabel";
    QTest::newRow("system") << O::opShowOSInfo << "OSInfoLabel";
    QTest::newRow("text") << O::opShowText << "TextLabel";
    QTest::newRow("home page") << O::opShowURL << "URLLabel";
    QTest::newRow("tool logo") << O::opShowToolLogo << "ToolLogoImage";
}

void TestAboutBox::visibilityByOption() {
    QFETCH(TQelAboutDialogOption, option);
    QFETCH(QString, control);
    AboutFixture f;
    // Without the option only its control goes; the Windows logo shows only on Windows.
    f.Component().SetOptions((f.Component().Options() | O::opShowWindowsLogo) &
                             ~TQelAboutDialogOptions(option));
    // The Windows logo option is added in every row, so the logo's visibility then depends only on
    // the platform family.
    const bool windows = CurrentOperatingSystem().family == OperatingSystemFamily::Windows;
    // Each label must be hidden exactly when it is the row's control or the Windows logo away from
    // Windows.
    QVERIFY(f.RunAbout([&control, windows](TQelAboutBox &box) {
        for (QLabel *label : box.findChildren<QLabel *>()) {
            const bool hidden = label->objectName() == control ||
                                (label->objectName() == "WindowsLogoImage" && !windows);
            QVERIFY2(label->isHidden() == hidden, qPrintable(label->objectName()));
        }
    }));
}

// The language is set before the box is shown, so the title, the memory caption and its unit ("KO"
// instead of "KB") come out in French.
void TestAboutBox::frenchTexts() {
    AboutFixture f;
    f.Component().SetLangType(TLangType::ltFrench);
    const QString system = CurrentOperatingSystem().systemName;
    QVERIFY(f.RunAbout([&system](TQelAboutBox &box) {
        QCOMPARE(box.windowTitle(), QStringLiteral("A propos de Cuvarium"));
        QCOMPARE(box.PhysicalMemoryLabel()->text(),
                 QStringLiteral("M\u00E9moire physique disponible pour ") + system + " :");
        QVERIFY(box.PhysMem()->text().endsWith(" KO"));
        QVERIFY(box.VersionLabel()->text().contains(" - Build "));
    }));
}

// The first showing runs without release notes; the later ones first create them, then make the
// open hook fail.
void TestAboutBox::linksAndReleaseNotes() {
    AboutFixture f;
    // The release notes are expected beside the program file, under its name with a ".txt"
    // extension.
    const QString notes = f.programFolder.filePath("cuvarium.txt");
    // No release notes: no hint, and a double-click opens nothing.
    QVERIFY(f.RunAbout([](TQelAboutBox &box) {
        QCOMPARE(box.ProgramIconImage()->toolTip(), QString());
        // Without notes this double-click must record nothing, so opened ends up with exactly the
        // three link targets, in click order: the mail address, the home page and the tool's site.
        QTest::mouseDClick(box.ProgramIconImage(), Qt::LeftButton);
        QTest::mouseClick(box.EmailLabel(), Qt::LeftButton);
        QTest::mouseClick(box.URLLabel(), Qt::LeftButton);
        QTest::mouseDClick(box.ToolLogoImage(), Qt::LeftButton);
        QCOMPARE(box.EmailLabel()->cursor().shape(), Qt::PointingHandCursor);
    }));
    QCOMPARE(f.opened, QStringList({"mailto:cuvarium@example.org",
                                    "https://www.example.org/cuvarium/", "https://www.qt.io/"}));

    // Creating the file, even empty, is enough to give the icon its hint and make its double-click
    // open the notes.
    f.opened.clear();
    QFile file(notes);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(f.RunAbout([](TQelAboutBox &box) {
        QCOMPARE(box.ProgramIconImage()->toolTip(), QStringLiteral("Double-click"));
        QTest::mouseDClick(box.ProgramIconImage(), Qt::LeftButton);
    }));
    QCOMPARE(f.opened, QStringList({notes}));

    // A link the desktop cannot open is reported by its address.
    f.prompter.TakeAsked();
    // From here every open fails, and the box must report the failure through the prompter.
    f.Component().Environment().open = [](const QString &) { return false; };
    QVERIFY(
        f.RunAbout([](TQelAboutBox &box) { QTest::mouseClick(box.URLLabel(), Qt::LeftButton); }));
    // The message is built with the same helper the program uses, from the address that could not
    // be opened.
    QCOMPARE(f.prompter.TakeAsked(),
             "error: " + CannotOpenMessage("https://www.example.org/cuvarium/"));
}

// The memory query returns only a message; the label then stays empty, and the message is shown
// once, titled with the application's display name.
void TestAboutBox::memoryThatCannotBeRead() {
    AboutFixture f;
    f.Component().Environment().physicalMemory = [] {
        PhysicalMemory memory;
        memory.message = QStringLiteral("Function not implemented");
        return memory;
    };
    QVERIFY(f.RunAbout([](TQelAboutBox &box) { QCOMPARE(box.PhysMem()->text(), QString()); }));
    QCOMPARE(f.prompter.TakeAsked(),
             QGuiApplication::applicationDisplayName() + ": Function not implemented");
}

// Without version data the box falls back on the application's display name and takes its build
// from the program file's modification time, as a two-digit year, a month and a day joined by
// dots.
void TestAboutBox::withoutVersionData() {
    AboutFixture f;
    // An empty resource leaves the box nothing to read the version parts from, so the line starts
    // with the "x.xx.xx" placeholders.
    f.Component().SetVersionResource({});
    QFile program(f.Component().Environment().programFile);
    QVERIFY(program.open(QIODevice::WriteOnly));
    QVERIFY(program.setFileTime(QDateTime(QDate(2023, 5, 7), QTime(12, 0)),
                                QFileDevice::FileModificationTime));
    program.close();
    QVERIFY(f.RunAbout([](TQelAboutBox &box) {
        const QString title = QGuiApplication::applicationDisplayName();
        QCOMPARE(box.windowTitle(), "About " + title);
        QCOMPARE(box.ApplicationLabel()->text(), title);
        QVERIFY2(box.VersionLabel()->text().startsWith("Version x.xx.xx - Build 23.05.07"),
                 qPrintable(box.VersionLabel()->text()));
        QCOMPARE(box.CopyrightLabel()->text(),
                 QStringLiteral("Copyright \u00A9 2024-2025 Korvane"));
    }));
}

// Creates the application object the GUI tests need and runs every private slot in declaration
// order.
QTEST_MAIN(TestAboutBox)
#include "test_about_box.moc"
