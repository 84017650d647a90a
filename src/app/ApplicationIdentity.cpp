#include "app/ApplicationIdentity.h"

#include "app/ResourceIconEngine.h"

#include "PixaroVersion.h"

#include <QApplication>
#include <QDir>

#include <algorithm>

QString ApplicationIdentity::desktopId()
{
    return QStringLiteral(PIXARO_APP_ID);
}

QString ApplicationIdentity::version()
{
    return QStringLiteral(PIXARO_VERSION);
}

namespace {

const QString IconTheme = QStringLiteral(":/icons/hicolor");

} // namespace

QList<int> ApplicationIdentity::iconSizes()
{
    // The build renders the sizes it lists; the resource holds a folder for each.
    QList<int> sizes;
    for (const QString& folder : QDir(IconTheme).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        sizes << folder.section(QLatin1Char('x'), 0, 0).toInt();
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

QString ApplicationIdentity::iconResource(int size)
{
    return QStringLiteral("%1/%2x%2/apps/%3.png").arg(IconTheme).arg(size).arg(desktopId());
}

QIcon ApplicationIdentity::icon()
{
    // Each size is read when it is first shown, not all at start-up.
    return QIcon(new ResourceIconEngine(iconSizes(), &ApplicationIdentity::iconResource));
}

void ApplicationIdentity::apply()
{
    QCoreApplication::setApplicationVersion(version());
    QGuiApplication::setDesktopFileName(desktopId());
    QApplication::setWindowIcon(icon());
}
