#pragma once

class FontDocument;
class Glyph;
class ToolPreview;

// What a drawing tool may use of the canvas it works on: the document to push
// its commands on, the glyph shown, and a preview over that glyph.
class DrawingContext
{
public:
    virtual FontDocument* document() const = 0;
    // The glyph edited; never null while a tool is called.
    virtual Glyph* glyph() const = 0;
    // Shown over the glyph until replaced or cleared; the canvas repaints
    // the cells the old and the new preview cover.
    virtual void setPreview(const ToolPreview& preview) = 0;
    virtual void clearPreview() = 0;

protected:
    ~DrawingContext() = default;
};
