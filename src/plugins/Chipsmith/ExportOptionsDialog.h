#pragma once

#include "export/ExportChoices.h"
#include "export/ExportFormat.h"
#include "export/ExportOptions.h"

#include <QDialog>

class Font;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QSpinBox;

// Asks how to export a font: the format, the codes, the letter spacing and
// the microcontroller, and tells before the export what the font will cost
// in flash and what of it will not fit. It starts with the defaults of the
// exporters (from the space to the last code with ink, one column of
// spacing, an ATmega328P) or with the choices given. A first code above the
// last is refused with the reason beside the codes, and OK waits until it is
// mended.
class ExportOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    ExportOptionsDialog(const Font& font, const ExportFormatList& formats,
                        QWidget* parent = nullptr);

    ExportFormat format() const;
    ExportOptions options() const;

    // The choices to start from: a format the dialog does not offer, and
    // codes of -1, keep what it starts with.
    void setChoices(const ExportChoices& choices);
    // As chosen; codes left at the font's own range are -1, so that they
    // follow the next font.
    ExportChoices choices() const;

public slots:
    void accept() override;

private:
    void showCost();
    void showChip();
    bool isRangeValid() const;
    void checkRange();

    const Font& font;
    ExportFormatList formats;
    int defaultFirst = 0;
    int defaultLast = 0;
    QComboBox* formatBox;
    QSpinBox* firstCodeBox;
    QSpinBox* lastCodeBox;
    QSpinBox* spacingBox;
    QComboBox* chipBox;
    QSpinBox* flashBox;
    QLabel* costLabel;
    QLabel* warningLabel;
    QLabel* rangeMessage;
    QDialogButtonBox* buttons = nullptr;
};
