#pragma once

#include <QSpinBox>

// A spin box that never takes typed text for another value. What is typed
// stays as typed until Enter: a whole number within the range is taken, and
// anything else (a number beyond the range, "-5" where the range starts at
// 0, text that is no number) is refused with the reason, shown in a tool tip
// at the box and announced through refused(); the value stays as it was. Leaving the
// box with such text says why too, and shows the value again. The arrows and
// the wheel step within the range as in any spin box.
class CheckedSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit CheckedSpinBox(QWidget* parent = nullptr);

    // What the value is, for the reasons: "Width".
    void setQuantityName(const QString& name) { quantity = name; }
    // Added to the reason for a number beyond the range, to say where the
    // range comes from.
    void setRangeNote(const QString& note) { rangeNote = note; }

    // Why the text cannot be taken; empty when it is a value of the range.
    QString refusal(const QString& text) const;

signals:
    void refused(const QString& reason);

protected:
    QValidator::State validate(QString& input, int& position) const override;
    int valueFromText(const QString& text) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The number the text holds, without prefix and suffix; false when it
    // holds none.
    bool parse(const QString& text, qint64* number) const;
    void refuse(const QString& reason);

    QString quantity;
    QString rangeNote;
};
