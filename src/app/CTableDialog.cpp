/*
 * Lets the user choose one of a C header's tables and set how its values become glyphs, with a
 * preview and a summary. Open is enabled only while the layout fits the table. The constructor
 * fetches each table's values and guessed layout once. chooseTable shows a guess, and every
 * control edit goes through controlsChanged, which builds a layout from all controls and passes it
 * to showLayout. showLayout writes that layout into the controls with updating set, so the signals
 * these writes raise do not loop back. It then redraws through updatePreview, and the layout last
 * shown is what layout() returns.
 */
#include "app/CTableDialog.h"

#include "cheader/CHeaderReader.h"
#include "cheader/CTableReader.h"
#include "model/FontLimits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The widest the preview grows before its pixels get smaller.
constexpr int PreviewWidth = 640;
// The preview's pixels are scaled by PreviewWidth divided by the image width, clamped to between 1
// and this value.
constexpr int LargestScale = 4;

} // namespace

CTableDialog::CTableDialog(const CHeaderReader& reader, QWidget* parent)
    : QDialog(parent),
      tableBox(new QComboBox(this)),
      linesBox(new QComboBox(this)),
      bitOrderBox(new QComboBox(this)),
      columnByColumnBox(new QCheckBox(tr("Each column's values together"), this)),
      widthBox(new QSpinBox(this)),
      heightBox(new QSpinBox(this)),
      baselineBox(new QSpinBox(this)),
      perGlyphBox(new QSpinBox(this)),
      firstCodeBox(new QSpinBox(this)),
      skipBox(new QSpinBox(this)),
      perGlyphLabel(new QLabel(this)),
      skipLabel(new QLabel(this)),
      previewLabel(new QLabel(this)),
      summaryLabel(new QLabel(this)),
      buttons(new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("CTableDialog"));
    setWindowTitle(tr("Read a table of glyphs"));
    // Values and guesses are fetched here once, so switching tables never asks the reader again.
    for (const CHeaderReader::Entry& entry : reader.tables())
        tables.push_back({entry.name, reader.tableValues(entry.name), reader.guessLayout(entry.name)});

    tableBox->setObjectName(QStringLiteral("tableBox"));
    for (const Table& table : tables)
        tableBox->addItem(table.name);
    linesBox->setObjectName(QStringLiteral("linesBox"));
    linesBox->addItems({tr("Columns: a value per column of 8 rows (a page)"),
                        tr("Rows: each row in values, left to right")});
    bitOrderBox->setObjectName(QStringLiteral("bitOrderBox"));
    bitOrderBox->addItems({tr("Least significant bit first (bit 0 at the top or left)"),
                           tr("Most significant bit first (bit 7 at the top or left)")});
    columnByColumnBox->setObjectName(QStringLiteral("columnByColumnBox"));
    columnByColumnBox->setToolTip(
        tr("For columns taller than one value: the values of each column one after the other. "
           "Off: all columns of the top band first, as displays written in pages take them."));
    for (QSpinBox* box : {widthBox, heightBox})
        box->setRange(1, FontLimits::LargestGlyph);
    widthBox->setObjectName(QStringLiteral("widthBox"));
    heightBox->setObjectName(QStringLiteral("heightBox"));
    widthBox->setSuffix(tr(" px"));
    heightBox->setSuffix(tr(" px"));
    baselineBox->setObjectName(QStringLiteral("baselineBox"));
    baselineBox->setToolTip(tr("Rows above the baseline, counted from the top"));
    perGlyphBox->setObjectName(QStringLiteral("perGlyphBox"));
    firstCodeBox->setObjectName(QStringLiteral("firstCodeBox"));
    firstCodeBox->setRange(0, FontLimits::LastCode);
    skipBox->setObjectName(QStringLiteral("skipBox"));
    skipBox->setToolTip(tr("Values before the first glyph, such as a header the table starts with"));
    previewLabel->setObjectName(QStringLiteral("previewLabel"));
    previewLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    summaryLabel->setTextFormat(Qt::PlainText);
    buttons->setObjectName(QStringLiteral("buttons"));

    auto* form = new QFormLayout;
    form->addRow(tr("Table:"), tableBox);
    form->addRow(tr("Bits in:"), linesBox);
    form->addRow(tr("Bit order:"), bitOrderBox);
    form->addRow(QString(), columnByColumnBox);
    auto* size = new QHBoxLayout;
    size->addWidget(widthBox);
    size->addWidget(new QLabel(QStringLiteral("×"), this));
    size->addWidget(heightBox);
    size->addStretch(1);
    form->addRow(tr("Glyph size:"), size);
    form->addRow(tr("Baseline:"), baselineBox);
    form->addRow(perGlyphLabel, perGlyphBox);
    form->addRow(tr("First code:"), firstCodeBox);
    form->addRow(skipLabel, skipBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(previewLabel, 1);
    layout->addWidget(summaryLabel);
    layout->addWidget(buttons);
    // With only one table there is nothing to choose, so the chooser and its label are hidden.
    tableBox->setVisible(tables.size() > 1);
    form->labelForField(tableBox)->setVisible(tables.size() > 1);

    connect(tableBox, &QComboBox::currentIndexChanged, this, &CTableDialog::chooseTable);
    // Switching between columns and rows changes the shape, so values per glyph is worked out
    // again. Changing the bit order does not.
    for (QComboBox* box : {linesBox, bitOrderBox})
        connect(box, &QComboBox::currentIndexChanged, this, [this, box] {
            controlsChanged(box == linesBox);
        });
    connect(columnByColumnBox, &QCheckBox::toggled, this, [this] { controlsChanged(false); });
    for (QSpinBox* box : {widthBox, heightBox})
        connect(box, &QSpinBox::valueChanged, this, [this] { controlsChanged(true); });
    for (QSpinBox* box : {baselineBox, firstCodeBox, skipBox})
        connect(box, &QSpinBox::valueChanged, this, [this] { controlsChanged(false); });
    // A user's own value decides whether values per glyph keeps following the shape. Exactly
    // valuesNeeded makes it follow again, and any larger value is kept. While showLayout writes,
    // updating leaves the flag alone.
    connect(perGlyphBox, &QSpinBox::valueChanged, this, [this] {
        if (!updating)
            perGlyphFollows = perGlyphBox->value() == reading.valuesNeeded();
        controlsChanged(false);
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Shows the first table's guess. With no tables, index 0 is out of range and nothing is shown.
    chooseTable(0);
}

CTableLayout CTableDialog::layout() const
{
    return reading;
}

void CTableDialog::chooseTable(int index)
{
    // Also guards against -1, which a combo box reports when it has no current item.
    if (index < 0 || size_t(index) >= tables.size())
        return;
    current = index;
    // A newly chosen table starts with values per glyph following its shape.
    perGlyphFollows = true;
    showLayout(tables[size_t(index)].guess);
}

void CTableDialog::showLayout(const CTableLayout& layout)
{
    // Each setter below may emit a change signal. With updating set, controlsChanged ignores them,
    // so half-written controls are never read back into a layout.
    updating = true;
    reading = layout;
    const qint64 values = qint64(tables[size_t(current)].values.size());
    linesBox->setCurrentIndex(layout.columns ? 0 : 1);
    // The labels follow the value width. For 16-bit values they read "16 rows" and "bit 15".
    linesBox->setItemText(0, tr("Columns: a value per column of %1 rows").arg(layout.valueBits));
    bitOrderBox->setCurrentIndex(layout.msbFirst ? 1 : 0);
    bitOrderBox->setItemText(1, tr("Most significant bit first (bit %1 at the top or left)")
                                    .arg(layout.valueBits - 1));
    columnByColumnBox->setChecked(layout.columnByColumn);
    // Column-by-column matters only when columns need more than one value each, for example a
    // height of 16 with 8-bit values.
    columnByColumnBox->setEnabled(layout.columns && layout.height > layout.valueBits);
    widthBox->setValue(layout.width);
    heightBox->setValue(layout.height);
    // The range is set before the value, so the new baseline is not clamped to the old height.
    baselineBox->setRange(0, layout.height);
    baselineBox->setValue(layout.baseline);
    // The largest value per glyph is the table's size, but never below what the shape needs. With
    // 40 values and 64 needed, the range is 64 to 64.
    const int most = int(std::clamp<qint64>(values, layout.valuesNeeded(), 0xFFFFFF));
    perGlyphBox->setRange(layout.valuesNeeded(), most);
    perGlyphBox->setValue(layout.valuesPerGlyph);
    firstCodeBox->setValue(layout.firstCode);
    // Most tables are bytes, and their users count in bytes.
    const bool bytes = layout.valueBits == 8;
    perGlyphLabel->setText(bytes ? tr("Bytes per glyph:") : tr("Values per glyph:"));
    skipLabel->setText(bytes ? tr("Bytes to skip:") : tr("Values to skip:"));
    // At most one value fewer than the table holds, so a value is left to read. An empty table
    // gives the range 0 to 0.
    skipBox->setRange(0, int(std::clamp<qint64>(values - 1, 0, 0xFFFFFF)));
    skipBox->setValue(layout.skip);
    updating = false;
    updatePreview();
}

void CTableDialog::controlsChanged(bool shape)
{
    if (updating)
        return;
    // Starting from the shown layout keeps the fields that have no control, such as valueBits and
    // array.
    CTableLayout layout = reading;
    layout.columns = linesBox->currentIndex() == 0;
    layout.msbFirst = bitOrderBox->currentIndex() == 1;
    layout.columnByColumn = columnByColumnBox->isChecked();
    layout.width = widthBox->value();
    layout.height = heightBox->value();
    // A baseline that was at the bottom stays there as the glyph grows.
    layout.baseline = reading.baseline == reading.height && layout.height != reading.height
        ? layout.height
        : std::min(baselineBox->value(), layout.height);
    layout.firstCode = firstCodeBox->value();
    layout.skip = skipBox->value();
    layout.valuesPerGlyph = perGlyphBox->value();
    // When the shape changes and needed goes from 16 to 8 with the box at 20, following gives 8
    // and not following keeps 20. When needed goes from 8 to 16 with the box at 10, both give 16.
    if (shape) {
        layout.valuesPerGlyph = perGlyphFollows
            ? layout.valuesNeeded()
            : std::max(layout.valuesPerGlyph, layout.valuesNeeded());
    }
    // Writes the clamped values back into the controls and redraws the preview.
    showLayout(layout);
}

void CTableDialog::updatePreview()
{
    const std::vector<qint64>& values = tables[size_t(current)].values;
    // An empty string means the layout fits a table of this many values; otherwise it holds the
    // reason shown to the user.
    const QString wrong = reading.check(qint64(values.size()));
    buttons->button(QDialogButtonBox::Open)->setEnabled(wrong.isEmpty());
    if (!wrong.isEmpty()) {
        shown = QImage();
        previewLabel->setPixmap(QPixmap());
        summaryLabel->setText(tr("This reading does not fit the table: %1.").arg(wrong));
        return;
    }
    const qint64 count = reading.glyphCount(qint64(values.size()));
    // With firstCode 32 and 300 glyphs, lastCode is 331. The summary stops at LastCode and counts
    // the glyphs past it as left out.
    const qint64 lastCode = reading.firstCode + count - 1;
    QString summary = tr("%1 glyphs, codes %2 to %3").arg(count).arg(reading.firstCode).arg(
        std::min<qint64>(lastCode, FontLimits::LastCode));
    if (lastCode > FontLimits::LastCode)
        summary += tr("; %1 beyond code %2 are left out")
                       .arg(lastCode - FontLimits::LastCode)
                       .arg(FontLimits::LastCode);
    // For example, 103 values with skip 4 and 12 glyphs of 8 values each leave 3 values over.
    const qint64 rest = qint64(values.size()) - reading.skip - count * reading.valuesPerGlyph;
    if (rest > 0)
        summary += tr("; %1 values after the last glyph are left out").arg(rest);
    summaryLabel->setText(summary + QLatin1Char('.'));

    const int glyphs = int(std::min<qint64>(count, PreviewGlyphs));
    const int columns = std::min(glyphs, PreviewColumns);
    // Rounds up, so a partial last row still gets its own row.
    const int rows = (glyphs + PreviewColumns - 1) / PreviewColumns;
    // Each cell is one pixel wider and taller than a glyph, so a grey line separates the glyphs.
    // The extra 1 below closes the border on the right and at the bottom.
    const int cellWidth = reading.width + 1;
    const int cellHeight = reading.height + 1;
    const int displayWidth = columns * cellWidth + 1;
    const int displayHeight = rows * cellHeight + 1;
    // A width of 145 gives 640 / 145 = 4, a width of 300 gives 2, and a width of 800 gives 0,
    // which is raised to 1.
    scale = std::clamp(PreviewWidth / displayWidth, 1, LargestScale);
    QImage image(displayWidth, displayHeight, QImage::Format_RGB32);
    image.fill(QColor(Qt::lightGray));
    for (int i = 0; i < glyphs; ++i) {
        const int left = (i % PreviewColumns) * cellWidth + 1;
        const int top = (i / PreviewColumns) * cellHeight + 1;
        for (int y = 0; y < reading.height; ++y) {
            for (int x = 0; x < reading.width; ++x) {
                // Reads ink for glyph i straight from the raw values under the current layout.
                const bool ink = CTableReader::pixel(values, reading, i, x, y);
                image.setPixel(left + x, top + y, ink ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            }
        }
    }
    // scaled without a transform mode uses fast scaling, which keeps each glyph pixel a hard-edged
    // square.
    shown = image.scaled(displayWidth * scale, displayHeight * scale);
    previewLabel->setPixmap(QPixmap::fromImage(shown));
}
