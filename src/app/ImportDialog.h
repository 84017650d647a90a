#pragma once

#include "io/FontFileReader.h"
#include "io/OutlineImportOptions.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QSpinBox;

// Asks how to import a font file: the file, the height an outline font is
// rendered at (its pixel size, or the ink height of its digits or capitals),
// the codes rendered, and whether its glyphs keep the font's metrics. The
// file is read by content, so a bitmap or Pixaro font imports too; the other
// choices then do not apply. The choices of the last accepted import, and its
// file's folder, are offered again, also after a restart.
class ImportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ImportDialog(QWidget* parent = nullptr);

    QString fileName() const;
    void setFileName(const QString& fileName);
    // Where choosing a file starts while none is given and no import was
    // made yet: the window's folder for imports.
    void setStartFolder(const QString& folder) { startFolder = folder; }
    OutlineImportOptions options() const;

    // The status bar's report of an import of fileName() with options().
    QString report(const FontFileReader::Result& result) const;

private:
    void browse();
    void updateAcceptable();
    void restoreChoices();
    void rememberChoices() const;

    QLineEdit* fileEdit;
    QSpinBox* heightSpinBox;
    QComboBox* measureComboBox;
    QSpinBox* firstCodeSpinBox;
    QSpinBox* lastCodeSpinBox;
    QCheckBox* keepMetricsCheckBox;
    QDialogButtonBox* buttons;
    // Where Browse... starts when no file is given yet: the folder of the
    // last import, else the one the window gives.
    QString folder;
    QString startFolder;
};
