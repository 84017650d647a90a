#pragma once

#include <boost/shared_ptr.hpp>

class Font;
class QString;

// Writes a font to a file. Holders delete savers through their concrete type.
class AbstractFontSaver
{
public:
    // True only when the whole file reached the disk.
    virtual bool save(const boost::shared_ptr<Font>& font, const QString& path) = 0;

protected:
    ~AbstractFontSaver() = default;
};
