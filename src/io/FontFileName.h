#pragma once

#include <QString>

// How a font takes its name from a file. A font that has no name of its own
// is named after its file, without the extension ("clock" for clock.pxro),
// and its .pxro file stores no name, so that it is named after whichever
// file it is opened from.
class FontFileName
{
public:
    // The name a font takes from the file at `path`.
    static QString automaticName(const QString& path);

    // Whether a name stored in a .pxro file is only a file's name rather than
    // one the user gave: none, or a file name with the .pxro extension, as
    // earlier versions stored them ("clock.pxro"). Any other name stays.
    static bool isFileName(const QString& storedName);

    // The name of an outline font as its face gives it, with the pixel height
    // it is rendered at: "DejaVu Sans 16", "DejaVu Sans Bold 16". Empty when
    // the face has no family name or cannot be opened.
    static QString outlineFontName(const QString& path, int pixelHeight);
};
