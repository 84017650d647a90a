#pragma once

#include <QIcon>
#include <QList>
#include <QString>

// What the desktop knows the editor by: its version, its desktop entry and its
// icon. The icon is built into the program as a resource, one PNG per size.
class ApplicationIdentity
{
public:
    // The desktop entry's id without ".desktop"; also the icon's name.
    static QString desktopId();
    static QString version();

    static QList<int> iconSizes();
    // The resource holding the icon of that size (":/icons/hicolor/...").
    static QString iconResource(int size);
    static QIcon icon();

    // Gives the running application its version, its desktop entry (which
    // Wayland compositors match windows by) and the icon of all its windows.
    static void apply();
};
