#pragma once

#include <QDialog>
#include <QStringList>

class QDialogButtonBox;
class QListWidget;

// Asks which of the fonts a file holds to open: a C header may hold several
// GFX or pages fonts, named after their variables. The first is chosen to
// begin with; a double click opens one.
class FontChoiceDialog : public QDialog
{
    Q_OBJECT

public:
    FontChoiceDialog(const QString& fileName, const QStringList& fonts, QWidget* parent = nullptr);

    QString chosenFont() const;

private:
    QListWidget* list;
    QDialogButtonBox* buttons;
};
