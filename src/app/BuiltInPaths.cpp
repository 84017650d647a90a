// Compiled into each program rather than into pixaro_app, so that a test
// build of the editor can be pointed at other files.
#include "app/MainWindow.h"

MainWindow::Paths MainWindow::builtInPaths()
{
    return {QStringLiteral(PIXARO_DEFAULT_FONT), QStringLiteral(PIXARO_PLUGIN_PATH)};
}
