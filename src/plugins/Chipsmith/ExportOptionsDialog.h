#pragma once

#include "export/ExportFormat.h"
#include "export/ExportOptions.h"

#include <QDialog>

class Font;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QSpinBox;

// Asks how to export a font: the format, the codes and the letter spacing.
// It starts with the defaults of the exporters: from the space to the last
// code with ink, one column of spacing. A first code above the last is
// refused with the reason beside the codes, and OK waits until it is mended.
class ExportOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    ExportOptionsDialog(const Font& font, const ExportFormatList& formats,
                        QWidget* parent = nullptr);

    ExportFormat format() const;
    ExportOptions options() const;

public slots:
    void accept() override;

private:
    bool isRangeValid() const;
    void checkRange();

    ExportFormatList formats;
    QComboBox* formatBox;
    QSpinBox* firstCodeBox;
    QSpinBox* lastCodeBox;
    QSpinBox* spacingBox;
    QLabel* rangeMessage;
    QDialogButtonBox* buttons = nullptr;
};
