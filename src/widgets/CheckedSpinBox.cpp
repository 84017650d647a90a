#include "widgets/CheckedSpinBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolTip>

namespace {

// Longer text is no number anybody means; it is not let in at all.
constexpr qsizetype LongestText = 12;

} // namespace

CheckedSpinBox::CheckedSpinBox(QWidget* parent) : QSpinBox(parent)
{
    // Typed values take effect on Enter, not digit by digit: typing 12 must
    // not pass through 1 on the way.
    setKeyboardTracking(false);
}

bool CheckedSpinBox::parse(const QString& text, qint64* number) const
{
    QString bare = text;
    if (!prefix().isEmpty() && bare.startsWith(prefix()))
        bare.remove(0, prefix().size());
    if (!suffix().isEmpty() && bare.endsWith(suffix()))
        bare.chop(suffix().size());
    bare = bare.trimmed();
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]{1,10}$"));
    if (!wholeNumber.match(bare).hasMatch())
        return false;
    bool ok = false;
    *number = bare.toLongLong(&ok);
    return ok;
}

QString CheckedSpinBox::refusal(const QString& text) const
{
    const QString what = quantity.isEmpty() ? tr("The value") : quantity;
    qint64 number = 0;
    if (!parse(text, &number))
        return tr("%1: \"%2\" is not a whole number").arg(what, text.trimmed());
    if (number < minimum() || number > maximum()) {
        const QString reason =
            tr("%1: %2 is not within %3 to %4").arg(what).arg(number).arg(minimum()).arg(maximum());
        return rangeNote.isEmpty() ? reason : reason + QStringLiteral("; ") + rangeNote;
    }
    return QString();
}

QValidator::State CheckedSpinBox::validate(QString& input, int& /*position*/) const
{
    if (input.size() > LongestText)
        return QValidator::Invalid;
    // Everything else may be typed; Enter decides.
    return refusal(input).isEmpty() ? QValidator::Acceptable : QValidator::Intermediate;
}

int CheckedSpinBox::valueFromText(const QString& text) const
{
    qint64 number = 0;
    if (!parse(text, &number))
        return value();
    return int(number);
}

void CheckedSpinBox::refuse(const QString& reason)
{
    if (isVisible())
        QToolTip::showText(mapToGlobal(QPoint(0, height())), reason, this);
    emit refused(reason);
}

void CheckedSpinBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QString reason = refusal(text());
        if (!reason.isEmpty()) {
            // The text stays as typed, to be mended; the value stays as it was.
            refuse(reason);
            selectAll();
            event->accept();
            return;
        }
    }
    QSpinBox::keyPressEvent(event);
}

void CheckedSpinBox::focusOutEvent(QFocusEvent* event)
{
    const QString reason = refusal(text());
    if (!reason.isEmpty())
        refuse(reason);
    // Shows the value again.
    QSpinBox::focusOutEvent(event);
}
