#pragma once

#include "cheader/CTableLayout.h"

#include <QDialog>
#include <QImage>

#include <vector>

class CHeaderReader;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QSpinBox;

// Asks how a plain C table of numbers holds its font: rows or columns of
// bits, which bit is the first pixel, the cell's size and baseline, the
// values per glyph, the first code and the values to skip, starting from
// a guess made from the table's size. The first glyphs are shown as read
// with the settings of the moment, so the right reading is found by eye.
class CTableDialog : public QDialog
{
    Q_OBJECT

public:
    // The header's tables, read by `reader`, which must hold at least one.
    explicit CTableDialog(const CHeaderReader& reader, QWidget* parent = nullptr);

    CTableLayout layout() const;

    // The preview as shown: the first PreviewGlyphs glyphs of the table, in
    // rows of PreviewColumns, a grey gap of one display pixel round each.
    // Pixel (x, y) of glyph i is display pixel
    // ((i % PreviewColumns) * (width + 1) + 1 + x, (i / PreviewColumns) * (height + 1) + 1 + y),
    // previewScale() image pixels square: black for ink, white otherwise.
    QImage preview() const { return shown; }
    int previewScale() const { return scale; }
    static constexpr int PreviewGlyphs = 32;
    static constexpr int PreviewColumns = 16;

private:
    void chooseTable(int index);
    // Puts the layout in the controls, its limits with it.
    void showLayout(const CTableLayout& layout);
    // Reads the controls after the user changed one; `shape` when the size
    // or the kind of lines changed, which may change the values a glyph takes.
    void controlsChanged(bool shape);
    void updatePreview();

    struct Table
    {
        QString name;
        std::vector<qint64> values;
        CTableLayout guess;
    };
    std::vector<Table> tables;
    int current = 0;
    CTableLayout reading;
    // The values per glyph follow the size until the user sets them.
    bool perGlyphFollows = true;
    bool updating = false;
    QImage shown;
    int scale = 1;

    QComboBox* tableBox;
    QComboBox* linesBox;
    QComboBox* bitOrderBox;
    QCheckBox* columnByColumnBox;
    QSpinBox* widthBox;
    QSpinBox* heightBox;
    QSpinBox* baselineBox;
    QSpinBox* perGlyphBox;
    QSpinBox* firstCodeBox;
    QSpinBox* skipBox;
    QLabel* perGlyphLabel;
    QLabel* skipLabel;
    QLabel* previewLabel;
    QLabel* summaryLabel;
    QDialogButtonBox* buttons;
};
