#pragma once

#include "io/FontFileReader.h"
#include "io/OutlineImportOptions.h"

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLineEdit;
class QSpinBox;

// Asks how to import a font file: the file, the pixel height and the codes an
// outline font is rendered at, and whether its glyphs keep the font's
// metrics. The file is read by content, so a BDF or Pixaro file imports too;
// the other choices then do not apply.
class ImportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ImportDialog(QWidget* parent = nullptr);

    QString fileName() const;
    void setFileName(const QString& fileName);
    // Where choosing a file starts while none is given: the folder of the
    // last import.
    void setStartFolder(const QString& folder) { startFolder = folder; }
    OutlineImportOptions options() const;

    // The status bar's report of an import of fileName() with options().
    QString report(const FontFileReader::Result& result) const;

private:
    void browse();
    void updateAcceptable();

    QLineEdit* fileEdit;
    QSpinBox* heightSpinBox;
    QSpinBox* firstCodeSpinBox;
    QSpinBox* lastCodeSpinBox;
    QCheckBox* keepMetricsCheckBox;
    QDialogButtonBox* buttons;
    QString startFolder;
};
