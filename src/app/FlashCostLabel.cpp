/*
 * Shows in the status bar what the open font costs in the chosen export format, measured by
 * FontExporter::measure. Each glyph change restarts a single-shot timer, so the figure is worked
 * out once edits pause for SettleMilliseconds; new choices are measured at once. The text depends
 * on whether the measure failed, gave a flash size or only a file size; a failure or any warning
 * adds a warning sign, red text and a sentence in the tool tip.
 */
#include "app/FlashCostLabel.h"

#include "document/FontDocument.h"
#include "export/FontExporter.h"
#include "model/Font.h"

namespace {

// A warning as a sentence of its own.
QString sentence(const QString& text)
{
    // "too many glyphs" becomes "Too many glyphs."; an empty text gives just ".".
    return text.left(1).toUpper() + text.mid(1) + QLatin1Char('.');
}

} // namespace

FlashCostLabel::FlashCostLabel(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("flashCostLabel"));
    // Single-shot, so a run of edits gives one refresh, 250 ms after the last.
    settle.setSingleShot(true);
    settle.setInterval(SettleMilliseconds);
    connect(&settle, &QTimer::timeout, this, &FlashCostLabel::refresh);
}

void FlashCostLabel::setDocument(FontDocument* newDocument)
{
    if (document)
        disconnect(document, nullptr, this, nullptr);
    document = newDocument;
    // Each glyph change restarts the timer; start() with no arguments keeps the set interval.
    if (document)
        connect(document, &FontDocument::glyphChanged, &settle, qOverload<>(&QTimer::start));
    // Soon, not while the window is still being set up; the edits' delay
    // stays as it is.
    settle.stop();
    QMetaObject::invokeMethod(this, &FlashCostLabel::refresh, Qt::QueuedConnection);
}

// New choices are measured at once, without the edits' delay.
void FlashCostLabel::setChoices(const ExportChoices& choices)
{
    chosen = choices;
    refresh();
}

void FlashCostLabel::refresh()
{
    // Stopped first, so a pending settle does not measure the same state again.
    settle.stop();
    // No document, or one with no font: the result is reset and the label left empty.
    if (!document || !document->font()) {
        measured = ExportResult();
        clear();
        return;
    }
    measured = FontExporter::measure(*document->font(), chosen.format, chosen.options);
    const QString format = chosen.format.toUpper();
    QStringList tip;
    if (!measured.ok()) {
        setText(tr("Flash: cannot export as %1").arg(format));
        tip << sentence(measured.error);
    } else if (measured.flashBytes >= 0) {
        setText(tr("Flash: %1 bytes (%2)").arg(measured.flashBytes).arg(format));
        tip << sentence(measured.summary);
    } else {
        setText(tr("%1: %2 bytes").arg(format).arg(measured.fileBytes));
        tip << sentence(measured.summary);
    }
    for (const QString& warning : measured.warnings)
        tip << sentence(warning);
    // What will not fit, or cannot be exported at all, stands out.
    const bool alarming = !measured.ok() || !measured.warnings.isEmpty();
    // The sign is put in front after the text is set, so it marks any of the three texts.
    if (alarming)
        setText(QStringLiteral("\u26A0 ") + text());
    setToolTip(tip.join(QLatin1Char('\n')));
    setStyleSheet(alarming ? QStringLiteral("QLabel { color: #b00000; }") : QString());
}
