#pragma once

#include "export/ExportChoices.h"
#include "export/ExportResult.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

class FontDocument;

// What the open font costs in the export format and codes last chosen: the
// bytes of flash of a C header (or of a BDF file), at the right of the status
// bar, marked and explained in the tool tip when something will not fit the
// microcontroller. Worked out again once the edits settle, not per pixel.
class FlashCostLabel : public QLabel
{
    Q_OBJECT

public:
    explicit FlashCostLabel(QWidget* parent = nullptr);

    void setDocument(FontDocument* document);
    void setChoices(const ExportChoices& choices);
    const ExportChoices& choices() const { return chosen; }
    // As last worked out.
    const ExportResult& result() const { return measured; }

    // How long after an edit the figure is worked out again.
    static constexpr int SettleMilliseconds = 250;

public slots:
    // Works the figure out now.
    void refresh();

private:
    QPointer<FontDocument> document;
    ExportChoices chosen;
    ExportResult measured;
    QTimer settle;
};
