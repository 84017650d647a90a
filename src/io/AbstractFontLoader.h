#pragma once

#include <boost/shared_ptr.hpp>

class Font;
class QString;

// Turns a file into a font. Holders delete loaders through their concrete type.
class AbstractFontLoader
{
public:
    // An empty pointer means no font could be produced.
    virtual boost::shared_ptr<Font> load(const QString& path) = 0;

protected:
    ~AbstractFontLoader() = default;
};
