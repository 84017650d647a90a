#pragma once

#include <boost/shared_ptr.hpp>

#include <QRgb>

#include <memory>
#include <vector>

class Font;
class Glyph;
class QImage;
class QMargins;
class QPainter;
class QPixmap;
class QPoint;
class QRect;
class QSize;
class QString;
class ToolPreview;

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

    // The columns the editor image adds left and right of a glyph's bitmap,
    // so that its pen guides show where they fall beyond it: the pen origin
    // of a glyph whose bitmap starts right of the pen (offset > 0), the
    // advance of one that steps beyond its width. None for any other glyph.
    static QMargins penGuideMargins(const Glyph& glyph);

    // The part of the glyph's editor image that lies in `exposed` (image
    // coordinates), painted with `painter`, whose origin is the image's
    // top-left corner. The work follows the exposed cells, not the glyph's
    // size; pixels painted beyond `exposed` are those of the image too.
    // Without the grid, each cell's colour covers its grid lines as well. A
    // tool's preview shows its cells in place of the glyph's, and the
    // outline of its selection. The columns of penGuideMargins lie either
    // side of the bitmap, in a colour of their own, crossed by the guides.
    void paintEditorImage(QPainter* painter, const Glyph* glyph, const QPoint& cursor,
                          const QRect& exposed, bool grid = true,
                          const ToolPreview* preview = nullptr) const;

    // The glyph's list image scaled to `size` by Qt's smooth transformation,
    // pixel for pixel. Scaled down both ways, it is worked out from the
    // glyph's cells without drawing the list image, whose full
    // picture takes a megabyte for a glyph of 50 x 50 and 26 MB for one of
    // 255 x 255.
    QImage createListThumbnail(unsigned char code, const QSize& size) const;

private:
    const Glyph* glyphFor(unsigned char code) const;
    // The white image of a glyph with its checkerboard and ink.
    std::unique_ptr<QPixmap> createGlyphPixmap(const Glyph* glyph);
    // The glyph's cells written straight into an image, one row of cells at
    // a time: the checkerboard, the ink or both (CellLayer flags). Opaque, it
    // is white wherever they do not paint; otherwise transparent there.
    QImage cellImage(const Glyph& glyph, int layers, bool opaque) const;
    // Row j of the glyph's cells in such an image: its pixel rows inside the
    // cells, all alike. `blank` where the layers paint nothing.
    std::vector<QRgb> cellRow(const Glyph& glyph, int j, int layers, QRgb blank) const;
    // The colour of the inside of cell (i, j) there.
    static QRgb cellColour(const Glyph& glyph, int i, int j, int layers, QRgb blank);

    boost::shared_ptr<Font> font;
    unsigned int cellSize;
};
