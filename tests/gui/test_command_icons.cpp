#include "MainWindowFixture.h"
#include "desktop/BundledIconTheme.h"

#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPalette>
#include <QToolBar>

#include <map>
#include <set>

// What the user sees of the commands: each has a picture of its own, on a desktop with an icon
// theme and on one without, in light and in dark.
namespace {

QImage Picture(const QIcon &icon, int size = 20) {
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The mean lightness of the drawn pixels.
int InkLightness(const QImage &image) {
    qint64 sum = 0;
    qint64 count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 128) {
                sum += pixel.lightness();
                ++count;
            }
        }
    return count ? int(sum / count) : -1;
}

QPalette PaletteWithWindow(const QColor &window) {
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    return palette;
}

// Every command the user can reach: tool bar, menus (submenus' items) and the three tables'
// context menus.
QList<QAction *> Commands(MainWindow &window) {
    QList<QAction *> commands;
    QList<QMenu *> menus;
    for (QAction *action : window.menuBar()->actions())
        menus.append(action->menu());
    for (const char *name : {"PopupMenu1", "PopupMenu2", "PopupMenu3"})
        menus.append(window.findChild<QMenu *>(QLatin1String(name)));
    while (!menus.isEmpty()) {
        QMenu *menu = menus.takeFirst();
        if (!menu)
            continue;
        for (QAction *action : menu->actions()) {
            if (action->menu())
                menus.append(action->menu());
            else if (!action->isSeparator())
                commands.append(action);
        }
    }
    commands.append(window.findChild<QToolBar *>(QStringLiteral("ToolBar1"))->actions());
    commands.removeIf([](QAction *action) { return action->isSeparator(); });
    return commands;
}

} // namespace

class TestCommandIcons : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PrepareGuiTestEnvironment(); }
    void everyCommandHasAPictureOfItsOwn();
    void darkDesktopGetsLightPictures();
    void desktopThemeComesFirst();
};

void TestCommandIcons::everyCommandHasAPictureOfItsOwn() {
    QIcon::setThemeName(QString()); // a desktop without an icon theme
    UseBundledIconTheme(PaletteWithWindow(Qt::white));
    MainWindowFixture f;

    std::map<QString, QImage> pictureOfName;
    for (QAction *command : Commands(f.Window())) {
        const QString name = command->icon().name();
        QVERIFY2(!name.isEmpty(), qPrintable(command->objectName()));
        const QImage picture = Picture(command->icon());
        QVERIFY2(InkLightness(picture) >= 0, qPrintable(command->objectName() + " draws nothing"));
        pictureOfName.emplace(name, picture);
    }
    // Names shared only where the command is the same (Find in the menu and the context menu).
    QVERIFY(pictureOfName.size() >= 24);
    for (auto a = pictureOfName.begin(); a != pictureOfName.end(); ++a)
        for (auto b = std::next(a); b != pictureOfName.end(); ++b)
            QVERIFY2(a->second != b->second, qPrintable(a->first + " looks like " + b->first));

    // The main window's commands each have a name of their own.
    const MainActions &a = f.Actions();
    std::set<QString> names;
    for (QAction *action :
         {a.newDocument, a.open, a.save, a.saveAs, a.import, a.exportList, a.exit, a.find, a.add,
          a.addWine, a.addProducer, a.addAppellation, a.checkConsistency, a.sort, a.statistics,
          a.options, a.releaseNotes, a.checkForUpdates, a.about})
        QVERIFY2(names.insert(action->icon().name()).second, qPrintable(action->objectName()));
}

void TestCommandIcons::darkDesktopGetsLightPictures() {
    QIcon::setThemeName(QString());
    UseBundledIconTheme(PaletteWithWindow(QColor(0x2a, 0x2e, 0x32)));
    MainWindowFixture dark;
    QVERIFY(InkLightness(Picture(dark.Actions().open->icon())) > 160);

    UseBundledIconTheme(PaletteWithWindow(QColor(0xef, 0xf0, 0xf1)));
    MainWindowFixture light;
    QVERIFY(InkLightness(Picture(light.Actions().open->icon())) < 96);
}

void TestCommandIcons::desktopThemeComesFirst() {
    // A desktop theme that draws New (in red) and nothing else.
    QTemporaryDir themes;
    QVERIFY(QDir().mkpath(themes.filePath("desktop/22")));
    QFile index(themes.filePath("desktop/index.theme"));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=desktop\nDirectories=22\n\n[22]\nSize=22\nType=Fixed\n");
    index.close();
    QImage red(22, 22, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(themes.filePath("desktop/22/document-new.png")));
    const QStringList searchPaths = QIcon::themeSearchPaths();
    QIcon::setThemeSearchPaths(searchPaths + QStringList{themes.path()});
    QIcon::setThemeName(QStringLiteral("desktop"));
    UseBundledIconTheme(PaletteWithWindow(Qt::white));

    MainWindowFixture f;
    QCOMPARE(Picture(f.Actions().newDocument->icon(), 22).pixelColor(11, 11), QColor(Qt::red));
    // What the desktop's theme lacks comes from the bundled one.
    const QImage import = Picture(f.Actions().import->icon(), 22);
    QVERIFY(InkLightness(import) >= 0 && InkLightness(import) < 96);

    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setThemeName(QString());
}

QTEST_MAIN(TestCommandIcons)
#include "test_command_icons.moc"
