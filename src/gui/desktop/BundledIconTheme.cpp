#include "desktop/BundledIconTheme.h"

#include "CuvariumVersion.h"

#include <QIcon>
#include <QPalette>
#include <QStringList>

namespace {

// The folder of the bundled themes in the resources, one of the paths Qt searches for themes.
const QString kThemeFolder = QStringLiteral(":/icons");

} // namespace

void UseBundledIconTheme(const QPalette &palette) {
    const bool dark = palette.color(QPalette::Window).lightness() < 128;
    const QString bundled =
        dark ? QStringLiteral("cuvarium-breeze-dark") : QStringLiteral("cuvarium-breeze");
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(kThemeFolder)) {
        paths.append(kThemeFolder);
        QIcon::setThemeSearchPaths(paths);
    }
    QIcon::setFallbackThemeName(bundled);
    // Without a platform theme (a bare X session, offscreen) Qt has no theme to look in at all,
    // and would not reach the fallback either.
    if (QIcon::themeName().isEmpty() || QIcon::themeName().startsWith(QLatin1String("cuvarium-")))
        QIcon::setThemeName(bundled);
}

QIcon ApplicationIcon() {
    return QIcon::fromTheme(QStringLiteral(CUVARIUM_APPLICATION_ID),
                            QIcon(QStringLiteral(":/icons/application/cuvarium.svg")));
}
