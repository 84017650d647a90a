#pragma once

#include <QSettings>

// Where the editor keeps what it remembers between sessions: recent files,
// the folder of the user's fonts, the preview's choices, the grid, the
// Import dialog's last choices.
class EditorSettings
{
public:
    static QSettings open()
    {
        return QSettings(QStringLiteral("Pixaro"), QStringLiteral("Pixaro"));
    }
};
