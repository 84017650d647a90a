#pragma once

#include <boost/shared_ptr.hpp>

#include <memory>

class Font;
class Glyph;
class QPainter;
class QPixmap;
class QPoint;
class QRect;
class QString;

// Renders glyphs and text of a font into pixmaps. Each glyph pixel becomes a
// cell of cellSize x cellSize device pixels whose first row and column are a
// white grid line. Every pixmap returned belongs to the caller.
class ImageFactory
{
public:
    ImageFactory(const boost::shared_ptr<Font>& font, unsigned int cellSize);

    QPixmap* createListImage(unsigned char code);
    QPixmap* createEditorImage(unsigned char code, const QPoint& cursor);
    QPixmap* createFontPreviewImage(const QString& text);

    void drawCheckerboard(QPixmap* pixmap, const Glyph* glyph);
    void drawGlyph(QPixmap* pixmap, const Glyph* glyph);
    void drawBaseline(QPixmap* pixmap, const Glyph* glyph);
    void drawBorder(QPixmap* pixmap);
    void drawCursor(QPixmap* pixmap, const QPoint& cursor);

    // The part of the glyph's editor image that lies in `exposed` (image
    // coordinates), painted with `painter`, whose origin is the image's
    // top-left corner. The work follows the exposed cells, not the glyph's
    // size; pixels painted beyond `exposed` are those of the image too.
    // Without the grid, each cell's colour covers its grid lines as well.
    void paintEditorImage(QPainter* painter, const Glyph* glyph, const QPoint& cursor,
                          const QRect& exposed, bool grid = true) const;

private:
    const Glyph* glyphFor(unsigned char code) const;
    // The white image of a glyph with its checkerboard and ink.
    std::unique_ptr<QPixmap> createGlyphPixmap(const Glyph* glyph);

    boost::shared_ptr<Font> font;
    unsigned int cellSize;
};
