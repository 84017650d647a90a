/*
 * Lists the fonts a file holds and asks for one, with Open and Cancel; the first row starts
 * current, Open or activating an item accepts, and chosenFont reads the current item once the
 * dialog is closed.
 */
#include "app/FontChoiceDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

FontChoiceDialog::FontChoiceDialog(const QString& fileName, const QStringList& fonts,
                                   QWidget* parent)
    : QDialog(parent),
      list(new QListWidget(this)),
      buttons(new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("FontChoiceDialog"));
    setWindowTitle(tr("Choose a font"));
    // The file's name is the user's text, never markup.
    auto* label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    // For example "fonts.h holds 3 fonts.", the count taken from the list given.
    label->setText(tr("%1 holds %2 fonts. Which one do you want to open?")
                       .arg(fileName)
                       .arg(fonts.size()));
    label->setWordWrap(true);
    list->setObjectName(QStringLiteral("fontList"));
    list->addItems(fonts);
    list->setCurrentRow(0);
    buttons->setObjectName(QStringLiteral("buttons"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list, 1);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list, &QListWidget::itemActivated, this, &QDialog::accept);
    // A row of -1 means no item is current; Open is then disabled, since chosenFont would give
    // nothing.
    connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
        buttons->button(QDialogButtonBox::Open)->setEnabled(row >= 0);
    });
}

QString FontChoiceDialog::chosenFont() const
{
    // Empty when no item is current.
    const QListWidgetItem* item = list->currentItem();
    return item ? item->text() : QString();
}
