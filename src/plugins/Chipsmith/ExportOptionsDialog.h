#pragma once

#include "export/ExportFormat.h"
#include "export/ExportOptions.h"

#include <QDialog>

class Font;
class QComboBox;
class QSpinBox;

// Asks how to export a font: the format, the codes and the letter spacing.
// It starts with the defaults of the exporters: from the space to the last
// code with ink, one column of spacing.
class ExportOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    ExportOptionsDialog(const Font& font, const ExportFormatList& formats,
                        QWidget* parent = nullptr);

    ExportFormat format() const;
    ExportOptions options() const;

private:
    ExportFormatList formats;
    QComboBox* formatBox;
    QSpinBox* firstCodeBox;
    QSpinBox* lastCodeBox;
    QSpinBox* spacingBox;
};
